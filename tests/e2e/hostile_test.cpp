// A hostile receiver: list entries that try to name paths or carry control characters, recordings
// that claim 0 or 2^32 - 1 pages or hold noise where audio codes belong, frames with lengths out of
// range, and a flood of frames while a modal box is open. Nothing may crash, hang or write outside
// the chosen folder. (Slot numbers out of range are in the memory tests' fault table, single bad
// frame lengths in the link tests, malformed codes block by block in the decoder tests.)
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "hostile_sim.h"
#include "link/framing.h"
#include "link/link.h"
#include "link/session.h"
#include "memory_sim.h"
#include "recorder/entry.h"
#include "run_process.h"
#include "scripted_prompter.h"
#include "simulator.h"

using vkttest::runVktctl;

namespace {

constexpr double kScale = 0.05;  // list timer 250 ms, download timer 350 ms

// Every file and folder below root, relative to it.
QStringList treeBelow(const QString& root) {
  QStringList out;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
  out.sort();
  return out;
}

struct HostileReceiver : ::testing::Test {
  vktsim::Simulator sim;
  quint16 port = sim.start(0);
  QTemporaryDir root;
  HostileReceiver() {
    sim.withDevice([](vktsim::SimDevice& d) { vktsim::applyHostile(d.recorder); });
  }
  QString folder() const { return root.filePath(QStringLiteral("a/b/c")); }
};

}  // namespace

// Each row downloaded decoded and raw into a folder three levels down: the ones that end send
// their file into that folder under a plain name, the 0 and 2^32 - 1 page ones are refused at their
// header and leave nothing; nothing appears anywhere else below the root.
TEST_F(HostileReceiver, DownloadsStayInTheChosenFolder) {
  ASSERT_TRUE(QDir().mkpath(folder()));
  const int rows = int(vktsim::hostileRecordings().size());
  int survived = 0;
  for (int row = 0; row < rows; ++row) {
    for (const bool raw : {false, true}) {
      SCOPED_TRACE(testing::Message() << "row " << row << (raw ? " raw" : " decoded"));
      // A recording of raw words is saved under the same name decoded and raw: the second replaces the first.
      QStringList args{QStringLiteral("download"), QString::number(row), QStringLiteral("--dir"), folder(),
                       QStringLiteral("--overwrite")};
      if (raw) args << QStringLiteral("--raw");
      const bool endless = row == vktsim::hostile::kZeroPagesRow || row == vktsim::hostile::kMaxPagesRow;
      QElapsedTimer t;
      t.start();
      // Time scaled only for the rows that end on the download timer; the others run in real time.
      const auto r = runVktctl(port, args, endless ? kScale : 1.0);
      EXPECT_LT(t.elapsed(), 20000);
      if (endless) {
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_EQ(r.lastErrLine(), QStringLiteral("Error on reading file!"));
        EXPECT_TRUE(r.err.contains(QLatin1String("which cannot be right"))) << r.err.toStdString();
      } else {
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(QFileInfo(r.out.trimmed()).absolutePath(), QFileInfo(folder()).absoluteFilePath());
      }
      survived += r.exitCode == 0 || r.exitCode == 1;
    }
  }
  EXPECT_EQ(survived, rows * 2);

  const QStringList tree = treeBelow(root.path());
  const QRegularExpression plain(QStringLiteral("^a/b/c/File[1-9][0-9]*_[A-Za-z0-9._-]*Hz\\.(WAV|TXT|HEX|BMP)$"));
  QStringList files;
  for (const QString& p : tree) {
    if (p == QLatin1String("a") || p == QLatin1String("a/b") || p == QLatin1String("a/b/c")) continue;
    EXPECT_TRUE(plain.match(p).hasMatch()) << p.toStdString();
    EXPECT_TRUE(vkt::isPortableFileName(QFileInfo(p).fileName())) << p.toStdString();
    files << p;
  }
  // The rows that end, each once decoded and once raw; raw words are the same file both ways.
  qsizetype expected = 0;
  const auto recordings = vktsim::hostileRecordings();
  for (int row = 0; row < rows; ++row) {
    if (row == vktsim::hostile::kZeroPagesRow || row == vktsim::hostile::kMaxPagesRow) continue;
    const auto& rec = recordings.at(row);
    const QString entry = QString::fromLatin1(rec.entry.left(28));
    expected += vkt::contentExtension(entry, true, rec.flags) == QLatin1String(".HEX") ? 1 : 2;
  }
  EXPECT_EQ(files.size(), expected) << tree.join(QLatin1Char(' ')).toStdString();
  for (const QString& f : files)
    EXPECT_FALSE(f.contains(QLatin1String("File8_")) || f.contains(QLatin1String("File9_"))) << f.toStdString();
  std::printf("[ hostile  ] %d download runs survived, %lld files, all inside the folder\n", survived,
              static_cast<long long>(files.size()));
}

// The list on the terminal: one line per entry, and the receiver's control characters shown as
// escapes rather than handed to the terminal.
TEST_F(HostileReceiver, ListShowsNoControlCharacters) {
  const auto r = runVktctl(port, {QStringLiteral("list")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), vktsim::hostileRecordings().size()) << r.out.toStdString();
  for (const QString& line : lines)
    for (const QChar c : line)
      EXPECT_TRUE(c == QLatin1Char('\t') ||
                  (c.unicode() >= 0x20 && c.unicode() != 0x7F && (c.unicode() < 0x80 || c.unicode() > 0x9F)))
          << line.toStdString();
  EXPECT_TRUE(lines[3].contains(QLatin1String("\\x1b[2J\\x07\\r\\n\\t\\x7f\\x9b"))) << lines[3].toStdString();
  EXPECT_EQ(lines[4], QStringLiteral("4\t00005 T  0:12:05 12345678901"));
}

// A frame with a length out of range in the middle of a list: that list ends with its message (the
// entry is gone), the link stays up and the next list is whole.
TEST_F(HostileReceiver, OutOfRangeFrameLengthEndsTheListAndTheLinkRecovers) {
  vktsim::LinkFaults bad;
  bad.badLengthNext = true;
  sim.setFaults(bad);
  auto r = runVktctl(port, {QStringLiteral("list")}, kScale);
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("Error on reading list!"));
  sim.setFaults({});
  r = runVktctl(port, {QStringLiteral("list")});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.count(QLatin1Char('\n')), vktsim::hostileRecordings().size());
}

namespace {

// Shows each message as a modal box does: the events, and with them the link's frames, are handled
// until the box is closed, here once closeWhen() holds.
class ModalPrompter : public vkt::Prompter {
 public:
  std::function<bool()> closeWhen;
  int depth = 0, maxDepth = 0, boxes = 0;
  void information(const QString&) override {
    ++boxes;
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    // A failing run would stack boxes until the stack overflows; stop well before.
    if (depth < 20) vkttest::spinUntil(closeWhen, 20000);
    --depth;
  }
  bool confirm(const QString& text) override {
    information(text);
    return false;
  }
};

}  // namespace

// The receiver floods the link while a box opened by the frame walk ("Error on reading!" for a slot
// record of the wrong size) is open: every frame is handled inside that box, in order, and the
// further slot records of the wrong size open no box on top of it.
TEST(HostileFlood, FramesWhileAModalBoxIsOpenAreHandledWithoutStackingBoxes) {
  vktsim::Simulator sim;
  ModalPrompter prompter;
  vkt::LinkSettings settings;
  settings.host = QStringLiteral("127.0.0.1");
  settings.port = sim.start(0);
  auto link = std::make_unique<vkt::Link>(settings);
  auto session = std::make_unique<vkt::Session>(link.get(), &prompter);
  ASSERT_TRUE(link->startBlocking());
  session->setWlan(true);
  ASSERT_TRUE(vkttest::spinUntil([&] { return sim.clientConnected(); }));
  int slotsHandled = 0;
  const auto hook = session->router().hookSlots([&](const unsigned char*) { ++slotsHandled; });
  prompter.closeWhen = [&] { return !session->versionText().isEmpty(); };

  QByteArray badSlot = vktsim::slotRecord(5, QByteArray(248, 'x'));
  badSlot.append(4, '\0');  // 260 bytes: the wrong size
  constexpr int kFlood = 3000;
  // The whole flood in one write, so it arrives as fast as the link takes it.
  QByteArray flood = vkt::makeFrame(badSlot);
  for (int i = 0; i < kFlood; ++i) {
    switch (i % 5) {
      case 0:
        flood += vkt::makeFrame(badSlot);
        break;
      case 1:
        flood += vkt::makeFrame(vktsim::slotRecord(i % 3 == 0 ? 0 : 200, QByteArray(248, 'y')));
        break;
      case 2:
        flood += vkt::makeFrame(vktsim::wordRecord(0));
        break;
      case 3:
        flood += vkt::makeFrame(QByteArray(8200, char(0x02)));
        break;  // skip words, the longest frame
      default:
        flood += vkt::makeFrame(vktsim::wordRecord(0x010D));
        break;
    }
  }
  flood += vkt::makeFrame(vktsim::versionReplyRecord(0x03, 0x0001, 0x012));
  sim.sendRaw(flood);
  ASSERT_TRUE(vkttest::spinUntil([&] { return prompter.boxes > 0 && prompter.depth == 0; }, 30000));
  EXPECT_EQ(session->versionText(), QStringLiteral("LAN V03; VKT0001 V012"));
  EXPECT_EQ(prompter.maxDepth, 1) << "boxes stacked on boxes";
  EXPECT_EQ(slotsHandled, kFlood / 5);
  EXPECT_TRUE(session->wlan());
  EXPECT_EQ(sim.connectionCount(), 1);
  std::printf("[ hostile  ] flood of %d frames inside a modal box: %d box(es), deepest nesting %d\n", kFlood + 2,
              prompter.boxes, prompter.maxDepth);
}
