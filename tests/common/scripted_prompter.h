#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <functional>
#include <memory>

#include "link/link.h"
#include "link/prompter.h"
#include "link/session.h"
#include "link/timing.h"
#include "simulator.h"

namespace vkttest {

// Records every message and answers questions from a script (No when the script runs out).
class ScriptedPrompter : public vkt::Prompter {
 public:
  void information(const QString& text) override { shown << text; }
  void error(const QString& text) override { shown << text; }
  bool confirm(const QString& text) override {
    asked << text;
    return answers.isEmpty() ? false : answers.takeFirst();
  }
  QStringList shown;
  QStringList asked;
  QList<bool> answers;
};

// Handles events until pred() holds or timeoutMs (real time) passes. Returns pred().
inline bool spinUntil(const std::function<bool()>& pred, int timeoutMs = 5000) {
  QDeadlineTimer d(timeoutMs);
  while (!pred() && !d.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return pred();
}

// Sets the time scale for one test and restores it afterwards.
struct ScopedTimeScale {
  explicit ScopedTimeScale(double s) : old(vkt::timing::scale()) { vkt::timing::setScale(s); }
  ~ScopedTimeScale() { vkt::timing::setScale(old); }
  double old;
};

// An emulator on a loopback port with a connected link and session, as vktctl sets them up.
struct Connected {
  vktsim::Simulator sim;
  ScriptedPrompter prompter;
  std::unique_ptr<vkt::Link> link;
  std::unique_ptr<vkt::Session> session;

  Connected() {
    vkt::LinkSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = sim.start(0);
    link = std::make_unique<vkt::Link>(s);
    session = std::make_unique<vkt::Session>(link.get(), &prompter);
    if (link->startBlocking()) session->setWlan(true);
    spinUntil([&] { return sim.clientConnected(); });
  }
  ~Connected() {
    session.reset();
    link.reset();
  }
};

}  // namespace vkttest
