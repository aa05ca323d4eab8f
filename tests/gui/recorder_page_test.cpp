#include <gtest/gtest.h>

#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>

#include "recorder_sim.h"
#include "window_fixture.h"

using namespace vkttest;

namespace {

// The names FLB_Files shows right now.
QStringList listedFiles(const QListView* list) {
  QStringList names;
  const QModelIndex root = list->rootIndex();
  for (int r = 0; r < list->model()->rowCount(root); ++r) names << list->model()->index(r, 0, root).data().toString();
  return names;
}

}  // namespace

// The Recorder page, driven through its widgets against the emulator: list, selection, download to
// a file and to the Display Copy picture, upload of a file picked in the file list.
TEST(RecorderPage, ListCopyAndUploadThroughTheWidgets) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vktsim::Simulator& sim = e.sim;
  ScriptedPrompter& prompter = e.prompter;
  vkt::TFMain& w = *e.window;
  vkt::RecorderPage* page = w.TS_Recorder;
  w.PC_main->setCurrentWidget(page);
  ASSERT_TRUE(w.session().recorderShown());
  // The target folder is picked in the folder tree; the file list follows it.
  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("out")));
  const QDir dir(root.filePath(QStringLiteral("out")));
  auto* tree = qobject_cast<QFileSystemModel*>(page->DLB_RFile->model());
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(spinUntil([&] { return tree->index(dir.path()).isValid(); }));
  page->DLB_RFile->setCurrentIndex(tree->index(dir.path()));
  EXPECT_EQ(page->targetFolder(), dir.absolutePath());
  auto* files = qobject_cast<QFileSystemModel*>(page->FLB_Files->model());
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->filePath(page->FLB_Files->rootIndex()), dir.absolutePath());

  page->B_List->click();
  EXPECT_EQ(prompter.shown.last(), QStringLiteral("List loaded successfully!"));
  const auto demo = vktsim::demoRecordings();
  ASSERT_EQ(page->SG_Files->rowCount(), demo.size());
  EXPECT_EQ(page->SG_Files->item(14, 0)->text(), QString::fromLatin1(demo.at(14).entry));
  EXPECT_TRUE(page->B_List->isEnabled());

  // Selecting the screen recording names the check box after it; copying draws the picture.
  page->SG_Files->setCurrentCell(12, 0);
  EXPECT_EQ(page->CB_Deco->text(), QStringLiteral("Decompress to BMP"));
  page->B_Files->click();
  EXPECT_EQ(prompter.shown.last(), QStringLiteral("File transfered to Display Copy!"));
  EXPECT_EQ(w.TS_Dispcpy->I_Scan->pixmap().toImage().convertToFormat(QImage::Format_RGB888), w.displayImage().image());
  EXPECT_NE(w.displayImage().image().pixelColor(300, 100), QColor(Qt::black));

  // Decoding off disables the swap box; the raw copy lands in the folder and its list.
  page->SG_Files->setCurrentCell(0, 0);
  EXPECT_EQ(page->CB_Deco->text(), QStringLiteral("Decompress to WAV"));
  QTest::mouseClick(page->CB_Deco, Qt::LeftButton, {}, QPoint(5, page->CB_Deco->height() / 2));
  EXPECT_FALSE(page->CB_Deco->isChecked());
  EXPECT_FALSE(page->CB_Swap->isEnabled());
  page->B_Files->click();
  EXPECT_EQ(prompter.shown.last(), QStringLiteral("File loaded successfully!"));
  const QString saved = dir.filePath(QStringLiteral("File1_40960Spls_145500000Hz.HEX"));
  EXPECT_EQ(QFileInfo(saved).size(), 40 * 4096);
  // The file list shows the saved file at once, without waiting for the folder watcher.
  EXPECT_EQ(listedFiles(page->FLB_Files), QStringList{QStringLiteral("File1_40960Spls_145500000Hz.HEX")});
  EXPECT_EQ(page->PB_Files->value(), 100);
  EXPECT_TRUE(page->L_Deco->text().startsWith(QStringLiteral("Compression Rate: ")));
  EXPECT_TRUE(page->CB_Deco->isEnabled());
  EXPECT_FALSE(page->CB_Swap->isEnabled());

  // Upload the file picked in the file list (once the list shows it).
  const QString hex = dir.filePath(QStringLiteral("UP.HEX"));
  {
    QFile f(hex);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1024, 'u'));
  }
  ASSERT_TRUE(spinUntil([&] { return page->selectFile(hex); }));
  EXPECT_EQ(page->selectedFile(), hex);
  page->B_Upload->click();
  EXPECT_EQ(prompter.shown.last(), QStringLiteral("File transfer finished successfully!"));
  EXPECT_TRUE(w.PC_main->isEnabled());
  EXPECT_TRUE(page->B_Upload->isEnabled());
  QByteArray got;
  sim.withDevice([&](vktsim::SimDevice& d) { got = d.recorder.upload.data; });
  EXPECT_EQ(got, QByteArray(1024, 'u'));
}
