// The window's first folder for copies is the user's, and a folder of the program's own that an earlier
// run remembered is not taken up again.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include "app/mainwindow.h"
#include "common/fileidentity.h"
#include "common/settings.h"
#include "common/userfolders.h"
#include "ports.h"
#include "window_fixture.h"

using namespace vkttest;

TEST(UserFolders, RecorderStartsInTheUsersFolderNotTheProgramsOwn) {
  QDir(QDir::homePath()).mkpath(QStringLiteral("Music"));  // the test run's own home
  QSettings(vkt::settingsFilePath(), QSettings::IniFormat).clear();
  const QString before = QDir::currentPath();
  // As a shortcut starting the program in a folder of its own.
  ASSERT_TRUE(QDir::setCurrent(QCoreApplication::applicationDirPath()));
  {
    ScriptedPrompter prompter;
    vkt::MainWindow w(vkt::loopbackSettings(closedPort()), &prompter);
    w.restoreSettings();
    auto* recorder = child<vkt::RecorderPage>(&w, "recorderPage");
    EXPECT_EQ(recorder->targetFolder(), vkt::defaultUserFolder());
    EXPECT_TRUE(vkt::samePath(recorder->targetFolder(), QDir::home().filePath(QStringLiteral("Music"))));
    recorder->setTargetFolder(QCoreApplication::applicationDirPath());
    w.saveSettings();
  }
  ScriptedPrompter prompter;
  vkt::MainWindow w(vkt::loopbackSettings(closedPort()), &prompter);
  w.restoreSettings();
  EXPECT_EQ(child<vkt::RecorderPage>(&w, "recorderPage")->targetFolder(), vkt::defaultUserFolder());
  QDir::setCurrent(before);
}
