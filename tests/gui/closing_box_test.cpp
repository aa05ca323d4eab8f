#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "app/mainwindow.h"
#include "signal/sigmf.h"
#include "window_fixture.h"

using vkttest::EmulatedWindow;
using vkttest::spinUntil;

namespace {

template <class T>
T* named(QObject* parent, const char* name) {
  T* w = parent->findChild<T*>(QLatin1String(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// What the window showed behind the closing box, looked at as it opened.
struct Behind {
  bool looked = false;
  bool nothingRunning = false;
  int bar = -1;
  bool cancelOn = true;
  QStringList files;
};

}  // namespace

// An operation's closing box opens once the operation has ended: nothing runs any more (a close question
// about it has gone), an upload's bar stands at its end with Cancel off, and a copy's SigMF pair is there.
TEST(ClosingBox, OpensOnceTheOperationHasEnded) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  QTemporaryDir dir;
  Behind behind;
  auto* bar = named<QProgressBar>(&w, "copyProgress");
  auto* cancel = named<QPushButton>(&w, "cancelButton");
  e.prompter.onShown = [&](const QString&) {
    behind.looked = true;
    behind.nothingRunning = w.running().isEmpty();
    behind.bar = bar->value();
    behind.cancelOn = cancel->isEnabled();
    behind.files = QDir(dir.path()).entryList(QDir::Files);
  };
  auto* page = named<QWidget>(&w, "recorderPage");
  named<QTabWidget>(&w, "pageTabs")->setCurrentWidget(page);

  // A copy with its SigMF pair.
  w.findChild<vkt::RecorderPage*>()->setTargetFolder(dir.path());
  named<QPushButton>(&w, "loadListButton")->click();
  named<QTableWidget>(&w, "recordingTable")->setCurrentCell(1, 0);
  named<QCheckBox>(&w, "sigmfCheck")->setChecked(true);
  e.prompter.shown.clear();
  behind = {};
  named<QPushButton>(&w, "copyButton")->click();
  ASSERT_EQ(e.prompter.shown, QStringList{QStringLiteral("File loaded successfully!")});
  EXPECT_TRUE(behind.nothingRunning);
  EXPECT_EQ(behind.files.size(), 3) << behind.files.join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(behind.files.filter(QStringLiteral(".sigmf-")).size(), 2);

  // An upload.
  const QString hex = QDir(dir.path()).filePath(QStringLiteral("UP.HEX"));
  QFile f(hex);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(64 * 1024, 'u'));
  f.close();
  ASSERT_TRUE(spinUntil([&] { return w.findChild<vkt::RecorderPage*>()->selectFile(hex); }));
  e.prompter.shown.clear();
  behind = {};
  named<QPushButton>(&w, "uploadButton")->click();
  ASSERT_EQ(e.prompter.shown, QStringList{QStringLiteral("File transfer finished successfully!")});
  EXPECT_TRUE(behind.nothingRunning);
  EXPECT_EQ(behind.bar, 100);
  EXPECT_FALSE(behind.cancelOn);

  // A scan.
  named<QTabWidget>(&w, "pageTabs")->setCurrentWidget(named<QWidget>(&w, "displayPage"));
  e.prompter.shown.clear();
  behind = {};
  named<QPushButton>(&w, "scanButton")->click();
  ASSERT_EQ(e.prompter.shown, QStringList{QStringLiteral("All data received!")});
  EXPECT_TRUE(behind.nothingRunning);
}
