/*
 * Runs the recorder's list loading and recording copies against the emulated receiver and checks
 * what comes out: messages, files, view state and the commands that reached the receiver. A
 * typical test builds a fixture, sets a simulator fault or a prompter answer, loads the list,
 * since a copy needs its entries, and then downloads a row. Saved files are compared with an
 * offline decode of the same simulated blocks, so the streaming path is checked against the
 * decoder run in one go. The simulator's command log and the prompter's lists build up over a
 * test, so tests clear them where only later traffic counts. Parameterized tables cover the
 * formats, file names, failures and early ends.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>

#include "display/bmpfile.h"
#include "link/framing.h"
#include "recorder/entry.h"
#include "recorder_fixture.h"
#include "spectrum/grip.h"
#include "test_files.h"

using vkttest::readFile;
using vkttest::writeFile;

using namespace rectest;
using vkt::Recorder;
using Outcome = rectest::RecorderFixture::Copied;

namespace {}  // namespace

// The size is asserted before the loop because at(i) on a shorter list would be out of range. The
// command log shows the handshake: one list request, then a single zero byte for each entry
// received.
TEST(RecorderList, EveryEntryInOrderWithOneContinueByteEach) {
  RecorderFixture f;
  const auto demo = vktsim::demoRecordings();
  ASSERT_TRUE(f.loadList());
  EXPECT_EQ(f.lastMessage(), QStringLiteral("List loaded successfully!"));
  ASSERT_EQ(f.recorder.entries().size(), demo.size());
  for (int i = 0; i < demo.size(); ++i) EXPECT_EQ(f.recorder.entries().at(i), QString::fromLatin1(demo.at(i).entry));
  EXPECT_EQ(f.view.rows, f.recorder.entries());
  EXPECT_EQ(f.commandsStartingWith(QByteArray("\x0D\x01", 2)), 1);
  EXPECT_EQ(f.commandsStartingWith(QByteArray(1, '\0')), demo.size());
  EXPECT_EQ(f.view.caption, QStringLiteral("Decompress to WAV"));  // the first entry's
  EXPECT_TRUE(f.view.buttons);
  EXPECT_FALSE(f.session->awaitingReply());
}

// With no recordings the first answer is already something other than an entry. That counts as a
// successful load of zero entries, and the caption keeps the view's initial "(unset)" because
// there is no first entry to take it from.
TEST(RecorderList, NonEntryAtOnceGivesAnEmptyList) {
  RecorderFixture f;
  f.recSim([](vktsim::RecorderSim& r) { r.recordings.clear(); });
  EXPECT_TRUE(f.loadList());
  EXPECT_TRUE(f.recorder.entries().isEmpty());
  EXPECT_EQ(f.view.caption, QStringLiteral("(unset)"));
  EXPECT_EQ(f.lastMessage(), QStringLiteral("List loaded successfully!"));
}

// The receiver goes quiet at index 2, so entries 0 and 1 have arrived and stay in the list
// although the load fails. The time scale is declared before the fixture, so it holds until the
// fixture is destroyed.
TEST(RecorderList, SilenceKeepsTheEntriesSoFar) {
  vkttest::ScopedTimeScale fast(vkttest::kTimeoutScale);
  RecorderFixture f;
  f.recSim([](vktsim::RecorderSim& r) { r.faults.silentAtEntry = 2; });
  EXPECT_FALSE(f.loadList());
  EXPECT_EQ(f.lastMessage(), QStringLiteral("Error on reading list!"));
  EXPECT_EQ(f.recorder.entries().size(), 2);
  EXPECT_TRUE(f.view.buttons);
}

// The log is never cleared here, so its being empty covers the whole life of the fixture: neither
// connecting nor the refused load sends a command.
TEST(RecorderList, NoConnection) {
  RecorderFixture f;
  f.session->setWlan(false);
  EXPECT_FALSE(f.loadList());
  EXPECT_EQ(f.lastMessage(), QStringLiteral("No connection available!"));
  EXPECT_TRUE(f.commands().isEmpty());
}

// Calls the record handler directly with hand-made bytes. Its return value is the number of bytes
// consumed, and words are little-endian: 02 00 03 00 is kind 2 in the low half with a distance of
// 3 in the high half.
TEST(RecorderDispatch, RecordKindsByLow16Bits) {
  struct Sink : vkt::GripSink {
    int moved = 0;
    void moveGripBy(std::uint16_t d) override { moved += d; }
  } sink;
  RecorderFixture f;
  f.recorder.setGripSink(&sink);
  // A recognizable reply code is planted first, so that the grip record can be seen to leave it
  // alone.
  f.session->setReply(77);
  const unsigned char grip[4] = {0x02, 0x00, 0x03, 0x00};
  EXPECT_EQ(f.recorder.handleRecorderRecord(grip, 4), 4u);
  EXPECT_EQ(sink.moved, 3);
  EXPECT_EQ(f.session->replyCode(), 77);  // a grip move is no reply
  // The low half, 0x5678, is no special kind, so the record is taken as a plain reply and the low
  // bits stay part of the code.
  const unsigned char plain[4] = {0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(f.recorder.handleRecorderRecord(plain, 4), 4u);
  EXPECT_EQ(f.session->replyCode(), 0x12345678);  // the whole word
  // Records the frame does not hold completely end the walk.
  const unsigned char header[4] = {0x0D, 0x02, 0, 0};
  // These bytes read as kind 0x020D, whose record is longer than the four bytes given, so nothing
  // is consumed and 0 comes back.
  EXPECT_EQ(f.recorder.handleRecorderRecord(header, 4), 0u);
  // A header or block with no download running is consumed and ignored.
  const QByteArray block = vktsim::recordingBlockRecord(0, QByteArray(4096, 'x'));
  // 4100 is the four-byte record head plus a 4096-byte block. The state and reply code checked
  // next still come from the plain word above, so the stray block did not pass for a reply.
  EXPECT_EQ(f.recorder.handleRecorderRecord(reinterpret_cast<const unsigned char*>(block.constData()), 4100), 4100u);
  EXPECT_EQ(f.session->exchangeState(), vkt::ExchangeState::Replied);
  EXPECT_EQ(f.session->replyCode(), 0x12345678);
}

// The view starts with swap enabled, so switching decoding off has to come first: it gives the
// second step a change to show.
TEST(RecorderDispatch, DecoCheckBoxGovernsSwap) {
  RecorderFixture f;
  f.recorder.decodeToggled(false);
  EXPECT_FALSE(f.view.swap);
  f.recorder.decodeToggled(true);
  EXPECT_TRUE(f.view.swap);
}

// Every recording of the demo set, with decoding on and off: the streamed file equals an offline
// decode of the same blocks.
struct FormatCase {
  // Used both as index into demoRecordings() and as list row, which works because the list keeps
  // the receiver's order.
  int row;
  bool decode;
  bool swap;
};

class RecorderDownloadFormats : public ::testing::TestWithParam<FormatCase> {};

// The expected name is built from the loaded entry and the recording's own format byte. files()
// also lists hidden and system files, so a leftover temporary file would break the comparison with
// the single name.
TEST_P(RecorderDownloadFormats, StreamedFileEqualsOfflineDecode) {
  const FormatCase c = GetParam();
  RecorderFixture f;
  const vktsim::SimRecording rec = vktsim::demoRecordings().at(c.row);
  ASSERT_TRUE(f.loadList());
  EXPECT_EQ(f.download(c.row, c.decode, c.swap), Outcome::Saved);
  EXPECT_EQ(f.lastMessage(), QStringLiteral("File loaded successfully!"));
  const QString name = vkt::savedFileName(c.row, f.recorder.entries().at(c.row), c.decode, rec.flags);
  EXPECT_EQ(f.files(), QStringList{name});  // no temporary file left behind
  EXPECT_EQ(readFile(f.dir.filePath(name)), decodedOffline(rec, c.decode, c.swap, nullptr));
  EXPECT_EQ(f.view.progress.last(), 100);
  EXPECT_EQ(f.view.savedCount, 1);
  EXPECT_TRUE(f.view.buttons);
  EXPECT_TRUE(f.view.deco);
  // After the copy the decode box is enabled again in every case, but the swap box only if
  // decoding was on, the same rule as in decodeToggled.
  EXPECT_EQ(f.view.swap, c.decode);
}

// All 15 demo rows occur, with rows 0 and 14 both decoded and raw. Row 12 is a screen and appears
// only undecoded: decoded, it would go to the display image and leave no file to compare.
INSTANTIATE_TEST_SUITE_P(
    DemoSet, RecorderDownloadFormats,
    ::testing::Values(FormatCase{0, true, false}, FormatCase{1, true, true}, FormatCase{2, true, false},
                      FormatCase{3, true, false}, FormatCase{4, true, false}, FormatCase{5, true, true},
                      FormatCase{6, true, false}, FormatCase{7, true, false}, FormatCase{8, true, false},
                      FormatCase{9, true, false}, FormatCase{10, true, true}, FormatCase{11, true, false},
                      FormatCase{12, false, false}, FormatCase{13, true, false}, FormatCase{14, true, false},
                      FormatCase{14, false, false}, FormatCase{0, false, false}));

// The number in the file name is the row plus one, so row 13 gives File14. Only the start is
// compared, since recordings travel in whole 4096-byte blocks and the file may run past the text.
TEST(RecorderDownload, TextComesBackAsText) {
  RecorderFixture f;
  ASSERT_TRUE(f.loadList());
  ASSERT_EQ(f.download(13), Outcome::Saved);
  EXPECT_TRUE(readFile(f.dir.filePath(QStringLiteral("File14_Hz.TXT"))).startsWith(vktsim::demoRecordingText()));
}

TEST(RecorderDownload, ContinueByteAfterHeaderAndEvery16thBlock) {
  RecorderFixture f;
  ASSERT_TRUE(f.loadList());
  f.sim.clearReceived();
  ASSERT_EQ(f.download(0), Outcome::Saved);  // 40 blocks
  // For 40 blocks there are three continue bytes: after the header, after block 16 and after block
  // 32. The last 8 blocks complete the recording and need none.
  EXPECT_EQ(f.commands(), (QList<QByteArray>{vkt::downloadRequest(0), QByteArray(1, '\0'), QByteArray(1, '\0'),
                                             QByteArray(1, '\0')}));
  // A block holds 16 pages, so 40 blocks make 640.
  EXPECT_EQ(f.recorder.receivedPages(), 640u);
  // The label follows the blocks the loop observes (blocks handled in one pass count once), never the
  // completing one.
  EXPECT_GE(f.view.rates.size(), 2);
  EXPECT_LE(f.view.rates.size(), 39);
  // Progress: 100 at the start, then every block's share.
  ASSERT_EQ(f.view.progress.size(), 1 + 40 + 1);
  // Index 0 is the starting 100, so index n belongs to block n: 1 of 40 is 2.5 percent, reported
  // as 2, and 20 of 40 is 50.
  EXPECT_EQ(f.view.progress.at(1), 2);
  EXPECT_EQ(f.view.progress.at(20), 50);
}

// The expected picture is decoded offline onto a fresh image. That matches only because the
// fixture's image has not been drawn on before the copy.
TEST(RecorderDownload, ScreenGoesToTheDisplayImageOnly) {
  RecorderFixture f;
  ASSERT_TRUE(f.loadList());
  ASSERT_EQ(f.download(12), Outcome::ToDisplayCopy);
  EXPECT_EQ(f.lastMessage(), QStringLiteral("File transfered to Display Copy!"));
  EXPECT_TRUE(f.files().isEmpty());
  EXPECT_TRUE(f.prompter.asked.isEmpty());
  vkt::DisplayImage expected;
  decodedOffline(vktsim::demoRecordings().at(12), true, false, &expected);
  EXPECT_EQ(f.image.image(), expected.image());
  EXPECT_EQ(f.view.imageCount, 1);
}

// Where each kind of recording ends up: the extension follows what the header says the recording
// holds, whatever the entry's type code promised; a screen goes to the display image in the window
// and to a bitmap where there is no Display Copy page.
struct SavedFileCase {
  // Becomes the test's name suffix, so it must be unique in the table and made of characters gtest
  // accepts.
  const char* name;
  // The list line, which supplies the type letter and the parts of the file name, while flags is
  // what the header then really announces.
  const char* entry;
  std::uint8_t flags;
  bool decode;
  bool imageToFile;
  const char* imagePath;  // inside the folder, or empty
  Outcome outcome;
  const char* file;  // the one file in the folder afterwards, or empty
  // Expected first bytes of the file. An empty string matches any content, and "BM" also turns on
  // the comparison of the whole bitmap.
  const char* starts;
};

class SavedFileRules : public ::testing::TestWithParam<SavedFileCase> {};

TEST_P(SavedFileRules, OneFileNamedForItsContent) {
  const SavedFileCase& c = GetParam();
  RecorderFixture f;
  // The top three bits of the format byte choose the simulated content: 0x24 >> 5 is 1, a screen,
  // while 0x00, 0x40 and 0xE0 give 0, 2 and 7 and get a three-block pattern.
  const auto rec =
      c.flags >> 5 == 1 ? vktsim::screenRecording(c.entry, c.flags) : vktsim::patternRecording(c.entry, c.flags, 3);
  f.recSim([&](vktsim::RecorderSim& r) { r.recordings = {rec}; });
  ASSERT_TRUE(f.loadList());
  // A known colour makes the image differ from a fresh one, so both an unwanted drawing and an
  // unwanted reset would show up against the copy taken next.
  f.image.fill(0x123456);
  const vkt::DisplayImage before = f.image;
  vkt::Recorder::DownloadOptions o;
  // o.row keeps its default, which the File1_ names in the table show to be the first row.
  o.decode = c.decode;
  o.folder = f.dir.path();
  o.imageToFile = c.imageToFile;
  if (*c.imagePath) o.imagePath = f.dir.filePath(QLatin1String(c.imagePath));
  const vkt::DownloadResult r = f.closed(f.recorder.copyRecording(o));
  EXPECT_EQ(f.copied(r), c.outcome) << r.message.toStdString();
  // An empty name means the folder itself must be empty, not merely lack a certain file.
  const QStringList expected = *c.file ? QStringList{QLatin1String(c.file)} : QStringList{};
  EXPECT_EQ(f.files(), expected);
  EXPECT_TRUE(f.prompter.asked.isEmpty());
  if (*c.file) {
    EXPECT_EQ(r.path, f.dir.filePath(QLatin1String(c.file)));
    EXPECT_EQ(f.lastMessage(), QStringLiteral("File loaded successfully!"));
    EXPECT_TRUE(readFile(r.path).startsWith(c.starts));
  }
  if (c.outcome == Outcome::ToDisplayCopy) {
    // The expectation is drawn over the same filled picture, so pixels the recording leaves alone
    // must match as well.
    vkt::DisplayImage expectedImage = before;
    decodedOffline(rec, true, false, &expectedImage);
    EXPECT_EQ(f.image.image(), expectedImage.image());
  } else {
    // A bitmap saved for vktctl is drawn apart: the window's picture stays as it was.
    EXPECT_EQ(f.image.image(), before.image());
  }
  // The strings are wrapped to compare their text, as == on the bare pointers would compare
  // addresses. The expected bitmap starts from a fresh image, not from the filled one.
  if (QLatin1String(c.starts) == QLatin1String("BM")) {
    vkt::DisplayImage expectedImage;
    decodedOffline(rec, true, false, &expectedImage);
    EXPECT_EQ(readFile(r.path), vkt::bmpBytes(expectedImage));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SavedFileRules,
    ::testing::Values(SavedFileCase{"AudioIsWav", "00001 A  0:00:01 7,055,000", 0x00, true, false, "", Outcome::Saved,
                                    "File1_40960Spls_7055000Hz.WAV", "RIFF"},
                      SavedFileCase{"RawWordsFromAnAudioEntryAreHex", "00001 A  0:00:01 7,055,000", 0xE0, true, false,
                                    "", Outcome::Saved, "File1_40960Spls_7055000Hz.HEX", ""},
                      SavedFileCase{"RawWordsOfAnUnknownTypeAreHex", "00015 R  0:12:15   1,000", 0xE0, true, false, "",
                                    Outcome::Saved, "File1_1000Hz.HEX", ""},
                      SavedFileCase{"RawWordsOfATextAreText", "00014 T  0:12:14", 0xE0, true, false, "", Outcome::Saved,
                                    "File1_Hz.TXT", ""},
                      SavedFileCase{"AudioFromATextEntryIsWav", "00014 T  0:12:14", 0x40, true, false, "",
                                    Outcome::Saved, "File1_Hz.WAV", "RIFF"},
                      SavedFileCase{"UndecodedIsHex", "00001 A  0:00:01 7,055,000", 0x00, false, false, "",
                                    Outcome::Saved, "File1_40960Spls_7055000Hz.HEX", ""},
                      SavedFileCase{"UndecodedScreenIsHex", "0013 S  0:12:13", 0x24, false, true, "", Outcome::Saved,
                                    "File1_Hz.HEX", ""},
                      SavedFileCase{"ScreenToTheDisplayImage", "0013 S  0:12:13", 0x24, true, false, "",
                                    Outcome::ToDisplayCopy, "", ""},
                      SavedFileCase{"ScreenToABitmap", "0013 S  0:12:13", 0x24, true, true, "", Outcome::Saved,
                                    "File1_Hz.BMP", "BM"},
                      SavedFileCase{"ScreenToTheChosenBitmap", "0013 S  0:12:13", 0x24, true, true, "shot.bmp",
                                    Outcome::Saved, "shot.bmp", "BM"},
                      SavedFileCase{"ScreenEntrySendingAudioIsWav", "0013 S  0:12:13", 0x00, true, false, "",
                                    Outcome::Saved, "File1_Hz.WAV", "RIFF"},
                      SavedFileCase{"ScreenEntrySendingAudioIsWavNotTheBitmap", "0013 S  0:12:13", 0x00, true, true,
                                    "shot.bmp", Outcome::Saved, "File1_Hz.WAV", "RIFF"},
                      SavedFileCase{"ScreenEntrySendingRawWordsIsHex", "0013 S  0:12:13", 0xE0, true, false, "",
                                    Outcome::Saved, "File1_Hz.HEX", ""},
                      SavedFileCase{"ImageFromAnAudioEntryToTheDisplayImage", "00001 A  0:00:01 7,055,000", 0x24, true,
                                    false, "", Outcome::ToDisplayCopy, "", ""},
                      SavedFileCase{"ImageFromAnAudioEntryToABitmap", "00001 A  0:00:01 7,055,000", 0x24, true, true,
                                    "", Outcome::Saved, "File1_40960Spls_7055000Hz.BMP", "BM"}),
    [](const auto& info) { return std::string(info.param.name); });

// A name the header chose is asked about when the recording is complete: No keeps the earlier file
// and leaves nothing else behind; Yes replaces it.
TEST(RecorderDownload, NameFromTheHeaderIsAskedAboutAtTheEnd) {
  // The R entry does not settle the extension, so the target is unknown until the header arrives.
  // An entry that does settle it is asked about before anything is sent, as
  // DecliningTheOverwriteSendsNothing shows.
  RecorderFixture f;
  f.recSim(
      [](vktsim::RecorderSim& r) { r.recordings = {vktsim::patternRecording("00015 R  0:12:15   1,000", 0xE0, 3)}; });
  ASSERT_TRUE(f.loadList());
  const QString hex = f.dir.filePath(QStringLiteral("File1_1000Hz.HEX"));
  writeFile(hex, "earlier");
  f.prompter.answers = {false};
  EXPECT_EQ(f.download(0), Outcome::Declined);
  EXPECT_EQ(f.prompter.asked, QStringList{QStringLiteral("Datei schon vorhanden, überschreiben?")});
  // The last message is still the one from loading the list, so declining shows no box of its own.
  EXPECT_TRUE(f.prompter.shown.endsWith(QStringLiteral("List loaded successfully!")));
  EXPECT_EQ(f.files(), QStringList{QStringLiteral("File1_1000Hz.HEX")});
  EXPECT_EQ(readFile(hex), QByteArray("earlier"));
  EXPECT_EQ(f.commandsStartingWith(vkt::downloadRequest(0)), 1);  // asked after the download, not before
  f.prompter.answers = {true};
  EXPECT_EQ(f.download(0), Outcome::Saved);
  // Three raw blocks, 12288 bytes, have replaced the seven bytes of the earlier file.
  EXPECT_EQ(readFile(hex).size(), 3 * 4096);
}

// Where a fixed text leaves the cause open, the operation gives it beside the text (vktctl prints it).
TEST(RecorderDownload, CausesBesideTheFixedTexts) {
  // Provokes three failures in turn: a copy before the list is loaded, a row past its end, and a
  // target that cannot be created. The causes are collected in that order and checked together at
  // the end.
  RecorderFixture f;
  EXPECT_EQ(f.download(0), Outcome::Failed);
  ASSERT_TRUE(f.loadList());
  EXPECT_EQ(f.download(99), Outcome::Failed);
  EXPECT_EQ(f.lastMessage(), QStringLiteral("File empty!"));
  // The folder is a file: the target cannot be created.
  const QString notAFolder = f.dir.filePath(QStringLiteral("plain"));
  writeFile(notAFolder, "x");
  vkt::Recorder::DownloadOptions o;
  o.folder = notAFolder;
  EXPECT_EQ(f.copied(f.closed(f.recorder.copyRecording(o))), Outcome::Failed);
  EXPECT_EQ(f.lastMessage(), QStringLiteral("Cannot write file to disk!"));
  // Exactly three: the successful loadList in between adds no cause. The size is asserted because
  // at() below needs all three.
  ASSERT_EQ(f.prompter.causes.size(), 3);
  EXPECT_EQ(f.prompter.causes.at(0), QStringLiteral("There is no recording 0: the list is empty."));
  EXPECT_EQ(f.prompter.causes.at(1), QStringLiteral("There is no recording 99: the receiver lists 15."));
  // The path, then the system's reason ("Not a directory").
  const QString prefix =
      QStringLiteral("Cannot write %1: ")
          .arg(QDir::toNativeSeparators(QDir(notAFolder).filePath(QStringLiteral("File1_40960Spls_145500000Hz.WAV"))));
  EXPECT_TRUE(f.prompter.causes.at(2).startsWith(prefix)) << f.prompter.causes.at(2).toStdString();
  // The system's wording varies, so only a reason of at least four characters after the path is
  // required.
  EXPECT_GT(f.prompter.causes.at(2).size(), prefix.size() + 3);
}

TEST(RecorderDownload, DecliningTheOverwriteSendsNothing) {
  RecorderFixture f;
  ASSERT_TRUE(f.loadList());
  const QString target = f.dir.filePath(QStringLiteral("File2_40960Spls_145500000Hz.WAV"));
  writeFile(target, "earlier");
  // Clears the list's own traffic, and the next line its message, so that the emptiness checks
  // below speak for the declined copy alone.
  f.sim.clearReceived();
  f.prompter.shown.clear();
  f.prompter.answers = {false};
  EXPECT_EQ(f.download(1), Outcome::Declined);
  EXPECT_EQ(f.prompter.asked, QStringList{QStringLiteral("Datei schon vorhanden, überschreiben?")});
  EXPECT_TRUE(f.prompter.shown.isEmpty());
  EXPECT_TRUE(f.commands().isEmpty());
  EXPECT_EQ(readFile(target), QByteArray("earlier"));
  EXPECT_TRUE(f.view.buttons);
  // Yes replaces it.
  f.prompter.answers = {true};
  EXPECT_EQ(f.download(1), Outcome::Saved);
  EXPECT_NE(readFile(target), QByteArray("earlier"));
}

// Every failure leaves an earlier file of the target's name as it was, and no temporary file.
struct FailureCase {
  const char* name;
  // Runs after the list is loaded and the earlier file written, so the fault hits only the copy.
  std::function<void(RecorderFixture&)> arrange;
  const char* message;
};

class RecorderDownloadFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RecorderDownloadFailures, MessageAndEarlierFileKept) {
  vkttest::ScopedTimeScale fast(vkttest::kTimeoutScale);
  RecorderFixture f;
  ASSERT_TRUE(f.loadList());
  const QString target = f.dir.filePath(QStringLiteral("File1_40960Spls_145500000Hz.WAV"));
  writeFile(target, "earlier");
  // This target's name is known from the entry, so the overwrite question comes first. Without a
  // Yes the copy would end as Declined and never reach the fault.
  f.prompter.answers = {true};
  GetParam().arrange(f);
  EXPECT_EQ(f.download(0), Outcome::Failed);
  EXPECT_EQ(f.lastMessage(), QLatin1String(GetParam().message));
  EXPECT_EQ(readFile(target), QByteArray("earlier"));
  // Exactly one file, hidden ones included, means the partial download was removed. The checks
  // after it make sure that neither a pending exchange nor a running reply timer outlives the
  // failure.
  EXPECT_EQ(f.files().size(), 1) << f.files().join(QLatin1Char(' ')).toStdString();
  EXPECT_FALSE(f.session->awaitingReply());
  EXPECT_FALSE(f.session->replyTimer().isActive());
  EXPECT_TRUE(f.view.buttons);
}

// Row 0 has 40 blocks, so every fault position is reached. Blocks 17 and 20 lie beyond the first
// 16, so those faults strike after a further continue byte, while block 1 fails right at the
// start.
INSTANTIATE_TEST_SUITE_P(
    Faults, RecorderDownloadFailures,
    ::testing::Values(
        FailureCase{"NoSuchFile", [](RecorderFixture& f) { f.recSim([](auto& r) { r.faults.noSuchFileRow = 0; }); },
                    "No file to receive!"},
        FailureCase{"ReadError", [](RecorderFixture& f) { f.recSim([](auto& r) { r.faults.readErrorAtBlock = 17; }); },
                    "Error on reading file!"},
        FailureCase{"OutOfSequence",
                    [](RecorderFixture& f) { f.recSim([](auto& r) { r.faults.outOfSequenceAtBlock = 1; }); },
                    "Error on reading file!"},
        FailureCase{"Silence", [](RecorderFixture& f) { f.recSim([](auto& r) { r.faults.silentAtBlock = 20; }); },
                    "Error: VKT doesn't respond!"},
        FailureCase{"OtherPlainReply",
                    [](RecorderFixture& f) {
                      // Answers the download request with a plain word where a header is due. The
                      // list request also begins with 0x0D, so this script must be set after the
                      // list has been loaded.
                      f.sim.withDevice([](vktsim::SimDevice& d) { d.scriptReply(0x0D, {vktsim::wordRecord(3)}); });
                    },
                    "Error on reading file!"},
        // A size no recording has is refused at the header, without waiting for the time-out.
        FailureCase{"ZeroPages", [](RecorderFixture& f) { f.recSim([](auto& r) { r.recordings[0].pages = 0; }); },
                    "Error on reading file!"},
        FailureCase{"ClosedMidBlock",
                    [](RecorderFixture& f) {
                      vktsim::LinkFaults lf;
                      // 4104 is four bytes more than the 4100-byte block record. The sum is 12 +
                      // 20520 + 2000 = 22532, so the link closes 2000 bytes into the sixth block's
                      // frame.
                      lf.closeAfterBytes = 12 + 4104 * 5 + 2000;  // header frame, five blocks, part of the sixth
                      f.sim.setFaults(lf);
                    },
                    "Error: VKT doesn't respond!"},
        // The user's Cancel while the receiver is silent: no time-out is waited for.
        FailureCase{"Cancelled",
                    [](RecorderFixture& f) {
                      // The zero-delay timer fires from the event loop, so the cancel arrives once
                      // the copy is waiting there. With the session as context, the call is
                      // dropped if the session is gone.
                      f.recSim([](auto& r) { r.faults.silentAtBlock = 2; });
                      QTimer::singleShot(0, f.session.get(), [&f] { f.session->cancel(); });
                    },
                    "Copy cancelled: nothing was saved, an earlier file is kept."}),
    [](const auto& info) { return std::string(info.param.name); });

// 257 recordings give rows 0 to 256, which puts both sides of the limit in one list: 256 is
// refused without a command or a file, and 255 is still copied.
TEST(RecorderDownload, RowsFrom256OnAreRefused) {
  RecorderFixture f;
  f.recSim([](vktsim::RecorderSim& r) {
    r.recordings.clear();
    for (int i = 0; i < 257; ++i)
      r.recordings << vktsim::patternRecording(QByteArray("00001 A  0:00:00 ") + QByteArray::number(i), 0, 1);
  });
  ASSERT_TRUE(f.loadList());
  ASSERT_EQ(f.recorder.entries().size(), 257);
  f.sim.clearReceived();
  EXPECT_EQ(f.download(256), Outcome::Failed);
  EXPECT_TRUE(f.lastMessage().contains(QStringLiteral("cannot be copied"))) << f.lastMessage().toStdString();
  EXPECT_TRUE(f.commands().isEmpty());
  EXPECT_TRUE(f.files().isEmpty());
  EXPECT_EQ(f.download(255, false), Outcome::Saved);
}

TEST(RecorderDownload, ChecksBeforeAnythingIsSent) {
  RecorderFixture f;
  EXPECT_EQ(f.download(0), Outcome::Failed);  // no list yet: the cell is empty
  EXPECT_EQ(f.lastMessage(), QStringLiteral("File empty!"));
  ASSERT_TRUE(f.loadList());
  // The final look at the command log thus covers the attempts with the missing folder and with
  // the connection off, without the traffic of the list.
  f.sim.clearReceived();
  vkt::Recorder::DownloadOptions o;
  o.folder = f.dir.filePath(QStringLiteral("no/such/folder"));
  EXPECT_EQ(f.copied(f.closed(f.recorder.copyRecording(o))), Outcome::Failed);
  EXPECT_EQ(f.lastMessage(), QStringLiteral("Cannot write file to disk!"));
  f.session->setWlan(false);
  EXPECT_EQ(f.download(0), Outcome::Failed);
  EXPECT_EQ(f.lastMessage(), QStringLiteral("No connection available!"));
  EXPECT_TRUE(f.commands().isEmpty());
}

// A copy that ends early (a block out of sequence, the user's Cancel) while the receiver still sends the rest of
// the batch it was asked for: the next copies, started at once, get their own recordings, byte for byte.
struct EarlyEndCase {
  const char* name;
  bool decode;
  bool cancel;  // else the receiver sends a block out of sequence
};

class EarlyEnd : public ::testing::TestWithParam<EarlyEndCase> {};

TEST_P(EarlyEnd, LeavesTheLinkCleanForTheNextCopy) {
  const EarlyEndCase& c = GetParam();
  struct CancellingView : RecordingView {
    vkt::Session* session = nullptr;
    void setProgress(int p) override {
      RecordingView::setProgress(p);
      // A copy first reports 100, so p < 100 waits for the first block's share, for example 2 of
      // 100. The exchange clears the pointer before cancel() runs, so later progress calls cannot
      // cancel again.
      if (session && p < 100) std::exchange(session, nullptr)->cancel();  // at the first block
    }
  };
  RecorderFixture f;
  ASSERT_TRUE(f.loadList());
  const auto demo = vktsim::demoRecordings();
  // A continue byte every 16 blocks of 16 pages makes a batch 256 pages, so row 0 with 640 exceeds
  // two batches and much is still to come when the copy ends at its start.
  ASSERT_GT(demo.at(0).pages, 2 * vkt::kDownloadBatchPages) << "row 0 spans several batches";
  {
    // Its own Recorder, whose view cancels; the fixture's has the dispatch back when it goes.
    CancellingView cancelling;
    // Declared after the view it refers to, so it is destroyed first. It keeps entries of its own,
    // which is why it loads the list again before copying.
    vkt::Recorder early(*f.session, cancelling);
    ASSERT_TRUE(early.loadList().ok());
    // Armed only after the list has loaded, so that the cancel or the fault can hit nothing but
    // the copy.
    if (c.cancel)
      cancelling.session = f.session.get();
    else
      f.recSim([](auto& r) { r.faults.outOfSequenceAtBlock = 1; });
    vkt::Recorder::DownloadOptions o;
    o.decode = c.decode;
    o.folder = f.dir.path();
    EXPECT_FALSE(early.copyRecording(o).ok());
  }
  // Takes the fault away again, or the following copies would break at their own block 1.
  f.recSim([](auto& r) { r.faults.outOfSequenceAtBlock = -1; });
  for (int row : {1, 2}) {
    SCOPED_TRACE(row);
    ASSERT_EQ(f.download(row, c.decode), Outcome::Saved) << f.lastMessage().toStdString();
    // Blocks left over from the broken copy would shift or replace data, so the whole file is
    // compared, not just its size.
    EXPECT_EQ(readFile(f.lastCopy.path), decodedOffline(demo.at(row), c.decode, false, nullptr));
  }
}

// Both ways of ending early are run decoded and raw.
INSTANTIATE_TEST_SUITE_P(Table, EarlyEnd,
                         ::testing::Values(EarlyEndCase{"BrokenDecoded", true, false},
                                           EarlyEndCase{"BrokenRaw", false, false},
                                           EarlyEndCase{"CancelledDecoded", true, true},
                                           EarlyEndCase{"CancelledRaw", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });
