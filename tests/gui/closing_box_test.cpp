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

using vkttest::child;
using vkttest::EmulatedWindow;
using vkttest::selectListed;
using vkttest::showPage;
using vkttest::spinUntil;

namespace {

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
  auto* bar = child<QProgressBar>(&w, "copyProgress");
  auto* cancel = child<QPushButton>(&w, "cancelButton");
  e.prompter.onShown = [&](const QString&) {
    behind.looked = true;
    behind.nothingRunning = w.running().isEmpty();
    behind.bar = bar->value();
    behind.cancelOn = cancel->isEnabled();
    behind.files = QDir(dir.path()).entryList(QDir::Files);
  };
  showPage(w, "recorderPage");

  // A copy with its SigMF pair.
  child<vkt::RecorderPage>(&w, "recorderPage")->setTargetFolder(dir.path());
  child<QPushButton>(&w, "loadListButton")->click();
  child<QTableWidget>(&w, "recordingTable")->setCurrentCell(1, 0);
  child<QCheckBox>(&w, "sigmfCheck")->setChecked(true);
  e.prompter.shown.clear();
  behind = {};
  child<QPushButton>(&w, "copyButton")->click();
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
  ASSERT_TRUE(spinUntil([&] { return selectListed(child<QListView>(&w, "fileList"), hex); }));
  e.prompter.shown.clear();
  behind = {};
  child<QPushButton>(&w, "uploadButton")->click();
  ASSERT_EQ(e.prompter.shown, QStringList{QStringLiteral("File transfer finished successfully!")});
  EXPECT_TRUE(behind.nothingRunning);
  EXPECT_EQ(behind.bar, 100);
  EXPECT_FALSE(behind.cancelOn);

  // A scan.
  showPage(w, "displayPage");
  e.prompter.shown.clear();
  behind = {};
  child<QPushButton>(&w, "scanButton")->click();
  ASSERT_EQ(e.prompter.shown, QStringList{QStringLiteral("All data received!")});
  EXPECT_TRUE(behind.nothingRunning);
}
