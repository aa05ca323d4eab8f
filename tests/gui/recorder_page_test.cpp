#include <gtest/gtest.h>

#include <QFile>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "recorder/decoder.h"

#include "recorder_sim.h"
#include "window_fixture.h"

using namespace vkttest;

namespace {

// The names fileList shows right now.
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
  vkt::MainWindow& w = *e.window;
  auto* page = child<vkt::RecorderPage>(&w, "recorderPage");
  auto* loadListButton = child<QPushButton>(page, "loadListButton");
  auto* recordingTable = child<QTableWidget>(page, "recordingTable");
  auto* copyButton = child<QPushButton>(page, "copyButton");
  auto* decodeCheck = child<QCheckBox>(page, "decodeCheck");
  auto* swapCheck = child<QCheckBox>(page, "swapCheck");
  auto* folderTree = child<QTreeView>(page, "folderTree");
  auto* fileList = child<QListView>(page, "fileList");
  auto* uploadButton = child<QPushButton>(page, "uploadButton");
  showPage(w, "recorderPage");
  ASSERT_TRUE(w.session().router().recorderPageShown());
  // The target folder is picked in the folder tree; the file list follows it.
  QTemporaryDir root;
  ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("out")));
  const QDir dir(root.filePath(QStringLiteral("out")));
  auto* tree = qobject_cast<QFileSystemModel*>(folderTree->model());
  ASSERT_NE(tree, nullptr);
  ASSERT_TRUE(spinUntil([&] { return tree->index(dir.path()).isValid(); }));
  folderTree->setCurrentIndex(tree->index(dir.path()));
  EXPECT_EQ(page->targetFolder(), dir.absolutePath());
  auto* files = qobject_cast<QFileSystemModel*>(fileList->model());
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->filePath(fileList->rootIndex()), dir.absolutePath());

  loadListButton->click();
  EXPECT_EQ(prompter.shown.last(), QStringLiteral("List loaded successfully!"));
  const auto demo = vktsim::demoRecordings();
  ASSERT_EQ(recordingTable->rowCount(), demo.size());
  EXPECT_EQ(recordingTable->item(14, 0)->text(), QString::fromLatin1(demo.at(14).entry));
  EXPECT_TRUE(loadListButton->isEnabled());

  // Selecting the screen recording names the check box after it; copying draws the picture.
  recordingTable->setCurrentCell(12, 0);
  EXPECT_EQ(decodeCheck->text(), QStringLiteral("Decompress to BMP"));
  copyButton->click();
  EXPECT_EQ(prompter.shown.last(), QStringLiteral("File transfered to Display Copy!"));
  EXPECT_EQ(child<QLabel>(&w, "scanImage")->pixmap().toImage().convertToFormat(QImage::Format_RGB888),
            w.displayImage().image());
  EXPECT_NE(w.displayImage().image().pixelColor(300, 100), QColor(Qt::black));

  // Decoding off disables the swap box; the raw copy lands in the folder and its list.
  recordingTable->setCurrentCell(0, 0);
  EXPECT_EQ(decodeCheck->text(), QStringLiteral("Decompress to WAV"));
  QTest::mouseClick(decodeCheck, Qt::LeftButton, {}, QPoint(5, decodeCheck->height() / 2));
  EXPECT_FALSE(decodeCheck->isChecked());
  EXPECT_FALSE(swapCheck->isEnabled());
  copyButton->click();
  EXPECT_EQ(prompter.shown.last(), QStringLiteral("File loaded successfully!"));
  const QString saved = dir.filePath(QStringLiteral("File1_40960Spls_145500000Hz.HEX"));
  EXPECT_EQ(QFileInfo(saved).size(), 40 * 4096);
  // The file list shows the saved file at once, without waiting for the folder watcher.
  EXPECT_EQ(listedFiles(fileList), QStringList{QStringLiteral("File1_40960Spls_145500000Hz.HEX")});
  EXPECT_EQ(child<QProgressBar>(page, "copyProgress")->value(), 100);
  EXPECT_TRUE(child<QLabel>(page, "compressionLabel")->text().startsWith(QStringLiteral("Compression Rate: ")));
  EXPECT_TRUE(decodeCheck->isEnabled());
  EXPECT_FALSE(swapCheck->isEnabled());

  // Upload the file picked in the file list (once the list shows it).
  const QString hex = dir.filePath(QStringLiteral("UP.HEX"));
  {
    QFile f(hex);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1024, 'u'));
  }
  ASSERT_TRUE(spinUntil([&] { return selectListed(fileList, hex); }));
  EXPECT_EQ(files->filePath(fileList->currentIndex()), hex);
  uploadButton->click();
  EXPECT_EQ(prompter.shown.last(), QStringLiteral("File transfer finished successfully!"));
  EXPECT_TRUE(child<QTabWidget>(&w, "pageTabs")->isEnabled());
  EXPECT_TRUE(uploadButton->isEnabled());
  QByteArray got;
  sim.withDevice([&](vktsim::SimDevice& d) { got = d.recorder.upload.data; });
  EXPECT_EQ(got, QByteArray(1024, 'u'));
}

namespace {

// A 32-bit WAV of `frames` frames of a tone (in-phase left), big enough to take the preview a while.
void writeToneWav(const QString& path, qint64 frames) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  vkt::DecodeState st;
  ASSERT_TRUE(vkt::writeWavHeader(f, 0x40, std::uint32_t(frames * 8 / 256), st));
  std::vector<std::int32_t> chunk(2 * 65536);
  for (qint64 done = 0; done < frames;) {
    const qint64 n = std::min<qint64>(65536, frames - done);
    for (qint64 k = 0; k < n; ++k) {
      const double ph = 2 * M_PI * 0.125 * double(done + k);
      chunk[std::size_t(2 * k)] = std::int32_t(1e9 * std::cos(ph));
      chunk[std::size_t(2 * k + 1)] = std::int32_t(1e9 * std::sin(ph));
    }
    f.write(reinterpret_cast<const char*>(chunk.data()), n * 8);
    done += n;
  }
  ASSERT_TRUE(vkt::finishWavFile(f, st));
}

}  // namespace

// The SigMF box writes the pair beside a copied WAV; the copy's spectrogram appears in the preview,
// which is computed off the window's thread: the window goes on handling events meanwhile, and a
// newer choice drops the preview in progress.
TEST(RecorderPage, SigmfAndSpectrogramPreviewInTheBackground) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  auto* page = child<vkt::RecorderPage>(&w, "recorderPage");
  auto* loadListButton = child<QPushButton>(page, "loadListButton");
  auto* recordingTable = child<QTableWidget>(page, "recordingTable");
  auto* copyButton = child<QPushButton>(page, "copyButton");
  auto* decodeCheck = child<QCheckBox>(page, "decodeCheck");
  auto* sigmfCheck = child<QCheckBox>(page, "sigmfCheck");
  auto* fileList = child<QListView>(page, "fileList");
  auto* spectrogramProgress = child<QProgressBar>(page, "spectrogramProgress");
  showPage(w, "recorderPage");
  QTemporaryDir dir;
  page->setTargetFolder(dir.path());
  loadListButton->click();
  ASSERT_EQ(e.prompter.shown.last(), QStringLiteral("List loaded successfully!"));

  QSignalSpy finished(&page->spectrogramPreview(), &vkt::SpectrogramPreview::finished);
  recordingTable->setCurrentCell(0, 0);
  EXPECT_TRUE(sigmfCheck->isEnabled());
  sigmfCheck->setChecked(true);
  copyButton->click();
  EXPECT_EQ(e.prompter.shown.last(), QStringLiteral("File loaded successfully!"));
  const QString wav = QDir(dir.path()).filePath(QStringLiteral("File1_40960Spls_145500000Hz.WAV"));
  EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("File1_40960Spls_145500000Hz.sigmf-data"))));
  QFile meta(QDir(dir.path()).filePath(QStringLiteral("File1_40960Spls_145500000Hz.sigmf-meta")));
  ASSERT_TRUE(meta.open(QIODevice::ReadOnly));
  const QByteArray metaText = meta.readAll();
  EXPECT_TRUE(metaText.contains(vktsim::demoRecordings().at(0).entry));
  // The type SDR programs read, unless another is chosen beside the box.
  EXPECT_EQ(page->sigmfDatatype(), vkt::SigmfDatatype::Cf32);
  EXPECT_TRUE(metaText.contains("\"cf32_le\"")) << metaText.toStdString();
  // The copy's preview is on its way, not done inside the click.
  EXPECT_EQ(finished.count(), 0);
  ASSERT_TRUE(finished.wait(20000));
  EXPECT_EQ(finished.last().at(0).value<vkt::SpectrogramPreview::Picture>().path, wav);
  EXPECT_FALSE(child<QLabel>(page, "spectrogramView")->pixmap().isNull());
  EXPECT_TRUE(child<QLabel>(page, "spectrogramCaption")->text().contains(QStringLiteral("145.4795 to 145.5205 MHz")))
      << child<QLabel>(page, "spectrogramCaption")->text().toStdString();
  // Decoding off: no SigMF for raw copies, and the box goes with the swap box.
  QTest::mouseClick(decodeCheck, Qt::LeftButton, {}, QPoint(5, decodeCheck->height() / 2));
  EXPECT_FALSE(sigmfCheck->isEnabled());
  EXPECT_FALSE(child<QComboBox>(page, "sigmfType")->isEnabled());

  // A big file: the window keeps handling events while its preview is computed.
  const QString big = QDir(dir.path()).filePath(QStringLiteral("big_81920Spls_Hz.wav"));
  writeToneWav(big, 3'000'000);
  QSignalSpy progress(&page->spectrogramPreview(), &vkt::SpectrogramPreview::progress);
  finished.clear();
  bool tick = false;
  ASSERT_TRUE(spinUntil([&] { return selectListed(fileList, big); }));
  EXPECT_TRUE(spectrogramProgress->isVisibleTo(page));
  QTimer::singleShot(0, page, [&] { tick = finished.isEmpty(); });
  ASSERT_TRUE(finished.wait(60000));
  EXPECT_TRUE(tick) << "the window waited for the preview";
  EXPECT_GT(progress.count(), 1);
  EXPECT_FALSE(spectrogramProgress->isVisibleTo(page));

  // A newer choice drops the preview in progress: only the latest reports.
  finished.clear();
  ASSERT_TRUE(selectListed(fileList, wav));
  ASSERT_TRUE(selectListed(fileList, big));
  ASSERT_TRUE(selectListed(fileList, wav));
  ASSERT_TRUE(finished.wait(20000));
  QTest::qWait(50);
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.first().at(0).value<vkt::SpectrogramPreview::Picture>().path, wav);
}
