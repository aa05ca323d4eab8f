#pragma once

#include <QCoreApplication>

#include "link/prompter.h"

// Targets that need an event loop object get one application for the whole run.
inline void ensureApplication() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
}

class SilentPrompter : public vkt::Prompter {
 public:
  void information(const QString&) override { ++shown; }
  bool confirm(const QString&) override { return false; }
  int shown = 0;
};
