#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/settings.h"
#include "common/timing.h"

// Every test binary runs with a GUI application object (offscreen platform), so that event loops,
// timers, images and widgets are all available. Time-outs run scaled down unless a test says otherwise.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // Settings a test writes go to a folder of this run and vanish with it, never to the user's own.
  QStandardPaths::setTestModeEnabled(true);
  QTemporaryDir settings;
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
    for (auto scope : {QSettings::UserScope, QSettings::SystemScope})
      QSettings::setPath(format, scope, settings.path());
  vkt::setSettingsFilePath(settings.filePath(QStringLiteral("vktlink/vktlink.conf")));
  qputenv("VKT_TEST_SETTINGS", settings.path().toLocal8Bit());
  // The user's folders (home, Music, Documents) of this run too: a window that copies before a folder was
  // chosen writes there, never into the user's own.
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
