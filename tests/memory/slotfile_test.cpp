/*
 * Checks saving a slot buffer to a file and loading it back, including short files, failures and
 * refused saves. The path runs from the buffer through the file into a second buffer and view, and
 * messages to the user are collected by a scripted prompter. A complete file is 63 images of 256
 * bytes, 16128 in total, and the tests compare whole contents so that a shifted or partly replaced
 * file is noticed.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "memory_sim.h"
#include "scripted_prompter.h"
#include "slotview.h"

using namespace vkt;
using vkttest::RecordingSlotView;

namespace {

// The temporary directory is deleted with the fixture, so a path taken from one fixture is valid
// only while that fixture lives.
struct FileFixture {
  QTemporaryDir dir;
  SlotBuffer buffer;
  RecordingSlotView view;
  vkttest::ScriptedPrompter prompter;
  QString path(const QString& name) const { return dir.filePath(name); }
  void writeRaw(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    // A failed assertion leaves only this helper; the calling test runs on and fails later on the
    // absent file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
};

TEST(SlotFile, SavedFileReopensIntoTheSameGrid) {
  FileFixture f;
  f.buffer.replace(vktsim::demoSlotImages());
  // Decoding fills the first grid straight from the buffer, which gives the reference for the grid
  // that loading produces below.
  for (int s = 1; s <= 63; ++s) {
    const QByteArray img = f.buffer.image(s);
    decodeSlotImage(reinterpret_cast<const unsigned char*>(img.constData()), s, f.view);
  }
  ASSERT_TRUE(storeSlotFile(f.path("demo.Mem"), f.buffer, f.view, f.prompter));
  EXPECT_EQ(f.view.statusLines.last(), "demo.Mem");
  EXPECT_EQ(QFileInfo(f.path("demo.Mem")).size(), 16128);

  // The second fixture starts with an empty buffer and view, so what it holds afterwards came from
  // the file.
  FileFixture g;
  ASSERT_TRUE(loadSlotFile(f.path("demo.Mem"), g.buffer, g.view, g.prompter));
  EXPECT_EQ(g.buffer.data(), vktsim::demoSlotImages());
  EXPECT_TRUE(g.buffer.isComplete());
  EXPECT_TRUE(g.view.writeEnabled);
  EXPECT_EQ(g.view.statusLines, QStringList{"demo.Mem"});
  for (int s = 0; s < slotcol::kRowCount; ++s)
    for (int c = 0; c < slotcol::kCount; ++c) ASSERT_EQ(g.view.cellText(c, s), f.view.cellText(c, s)) << c << "," << s;
  EXPECT_TRUE(g.prompter.shown.isEmpty());
}

TEST(SlotFile, ShortFilesLoadOnlyWholeSlotsAndSaySo) {
  // Only whole images count: 1000 bytes hold three (768) and 232 spare bytes, and 16127 bytes miss
  // slot 63 by a single byte.
  const struct {
    int size;
    int whole;
    QString shown;
  } rows[] = {
      {1000, 3, "short.Mem holds 1000 bytes instead of 16128. Loaded: slots 1 to 3; not in the file: slots 4 to 63."},
      {16127, 62, "short.Mem holds 16127 bytes instead of 16128. Loaded: slots 1 to 62; not in the file: slot 63."},
      {100, 0, "short.Mem holds 100 bytes instead of 16128. No slot was loaded."},
      {0, 0, "short.Mem holds 0 bytes instead of 16128. No slot was loaded."},
  };
  for (const auto& row : rows) {
    FileFixture f;
    // Rows from an earlier read must not stay on screen for slots the file lacks.
    for (int s = 1; s <= 63; ++s) f.view.setCellText(slotcol::kName, s, "alt");
    f.writeRaw("short.Mem", vktsim::demoSlotImages().left(row.size));
    // A short file still counts as loaded, even when it holds no whole slot; the message tells the
    // user what is absent.
    ASSERT_TRUE(loadSlotFile(f.path("short.Mem"), f.buffer, f.view, f.prompter));
    EXPECT_EQ(f.prompter.shown, QStringList{row.shown});
    EXPECT_EQ(f.buffer.size(), row.size);
    EXPECT_EQ(f.buffer.loadedCount(), row.whole);
    EXPECT_FALSE(f.buffer.isComplete());
    for (int s = 1; s <= 63; ++s) {
      const QString expected = s <= row.whole ? f.view.cellText(slotcol::kName, s) : QString();
      EXPECT_NE(f.view.cellText(slotcol::kName, s), "alt") << row.size << " slot " << s;
      // A loaded slot has text here even at frequency zero, so an empty cell means that the row
      // was cleared.
      EXPECT_EQ(f.view.cellText(slotcol::kFrequency, s).isEmpty(), s > row.whole) << row.size << " slot " << s;
    }
  }
}

TEST(SlotFile, FailuresReportTheSystemTextAndKeepTheBuffer) {
  FileFixture f;
  f.buffer.replace(vktsim::demoSlotImages());
  EXPECT_FALSE(loadSlotFile(f.path("missing.Mem"), f.buffer, f.view, f.prompter));
  EXPECT_EQ(f.buffer.data(), vktsim::demoSlotImages());
  ASSERT_EQ(f.prompter.shown.size(), 1);
  EXPECT_TRUE(f.prompter.shown[0].startsWith("Cannot open ")) << f.prompter.shown[0].toStdString();

  // Saving into a folder that does not exist leaves nothing behind.
  const QString bad = f.path("no/such/dir/x.Mem");
  EXPECT_FALSE(storeSlotFile(bad, f.buffer, f.view, f.prompter));
  // The prompter keeps the message from the failed load, so this one is the second.
  ASSERT_EQ(f.prompter.shown.size(), 2);
  EXPECT_TRUE(f.prompter.shown[1].startsWith("Cannot save ")) << f.prompter.shown[1].toStdString();
  EXPECT_FALSE(QFile::exists(bad));
}

// Nothing read and nothing opened, or a read that got no slot: saving refuses and the earlier file stays.
TEST(SlotFile, AnEmptyBufferIsNotSavedOverAGoodFile) {
  FileFixture f;
  f.writeRaw("good.Mem", vktsim::demoSlotImages());
  SlotBuffer readNothing;
  readNothing.beginRead();  // 16128 bytes long, but no slot arrived
  // One buffer has no bytes and the other has full length without a slot, so the refusal has to
  // depend on loaded slots and not on size.
  for (const SlotBuffer* empty : {&f.buffer, &readNothing}) {
    f.prompter.shown.clear();
    EXPECT_FALSE(storeSlotFile(f.path("good.Mem"), *empty, f.view, f.prompter));
    EXPECT_EQ(f.prompter.shown, QStringList{noSlotsToSaveText()});
    QFile in(f.path("good.Mem"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), vktsim::demoSlotImages());
  }
  EXPECT_TRUE(f.view.statusLines.isEmpty()) << "the status line names no file that was not written";
}

TEST(SlotFile, SaveReplacesAnExistingFileWhole) {
  FileFixture f;
  // The old file is 3872 bytes longer than a slot file; writing over its start without shortening
  // it would leave a tail of z bytes.
  f.writeRaw("old.Mem", QByteArray(20000, 'z'));
  f.buffer.replace(vktsim::demoSlotImages());
  ASSERT_TRUE(storeSlotFile(f.path("old.Mem"), f.buffer, f.view, f.prompter));
  QFile in(f.path("old.Mem"));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  EXPECT_EQ(in.readAll(), vktsim::demoSlotImages());
}

}  // namespace
