#include <gtest/gtest.h>

#include <QApplication>

#include "link/timing.h"

// Every test binary runs with a GUI application object (offscreen platform), so that event loops,
// timers, images and widgets are all available. Time-outs run scaled down unless a test says otherwise.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
