/*
 * Runs the vktctl scan command against an emulated receiver and checks the request it sends, the
 * pictures it saves, its output and its exit code. A typical test starts a simulator, passes its
 * port to runVktctl and then copies the screen out through withDevice to compare it with the saved
 * file. Faults are set in the simulator before the run. Exit code 1 stands for a device that
 * failed and 2 for a rejected command line, which is tried on port 9 with no simulator started.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include "display_compare.h"
#include "run_process.h"
#include "simulator.h"

using vkttest::runVktctl;

namespace {

struct Area {
  int x, y, w, h;
};

// Returns how many pixels of the picture differ from area a of the emulator screen, so 0 means a
// match. 800 is the width of the whole screen and stays the same however narrow the area is.
int differingPixels(const QImage& img, const QByteArray& screen, const Area& a) {
  return vkttest::differingPixels(img, screen, 800, a.x, a.y, a.w, a.h);
}

}  // namespace

// One scan run: args go between the word scan and -o, and area is what the request must carry and
// the picture must show.
struct ScanCliCase {
  const char* name;
  QStringList args;
  Area area;  // as the fields' clamps leave it
};

class VktctlScan : public ::testing::TestWithParam<ScanCliCase> {};

TEST_P(VktctlScan, SavesTheEmulatorScreenInTheFrame) {
  const auto& c = GetParam();
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("screen.bmp"));
  const auto r =
      runVktctl(port, QStringList{QStringLiteral("scan")} + c.args + QStringList{QStringLiteral("-o"), path});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const Area& a = c.area;
  EXPECT_EQ(r.out, QDir::toNativeSeparators(path) + QLatin1Char('\n'));
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("All data received!")) << "the result is the last line";
  QByteArray screen, request;
  sim.withDevice([&](vktsim::SimDevice& d) {
    screen = d.display.config.screen;
    request = d.display.log.lastRequest;
  });
  // The request holds four little-endian 16-bit numbers from offset 1: x at 1, y at 3, width at 5
  // and height at 7. An x of 300 is sent as 2C 01.
  const auto field = [&](int at) { return int(qFromLittleEndian<quint16>(request.constData() + at)); };
  EXPECT_EQ((std::vector<int>{field(1), field(3), field(5), field(7)}), (std::vector<int>{a.x, a.y, a.w, a.h}));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The bitmap is 810 by 490 whatever the area. A row is 810 * 3 = 2430 bytes, padded to 2432, so
  // 490 rows take 1191680 bytes, and the 54 header bytes make 1191734.
  EXPECT_EQ(f.size(), 1191734);
  const QImage img = QImage(path, "BMP").convertToFormat(QImage::Format_RGB888);
  ASSERT_EQ(img.size(), QSize(810, 490));
  EXPECT_EQ(differingPixels(img, screen, a), 0);
  // 123456 is the only colour the cases pass to --frame; a case with another colour needs its own
  // expected value here. Without the option the frame is black.
  const QColor frame = c.args.contains(QStringLiteral("--frame")) ? QColor(0x12, 0x34, 0x56) : QColor(Qt::black);
  EXPECT_EQ(img.pixelColor(2, 2), frame);
  // For the full screen this is (809, 489), the last pixel of the bitmap. For the 1 by 20 area it
  // is (10, 29), just beyond the small picture.
  EXPECT_EQ(img.pixelColor(a.w + 9, a.h + 9), frame);
}

// In MovedArea the first --area shrinks the size to 100 by 50, which leaves room for x up to 700
// and y up to 430, so the second keeps 300,200. With the second alone, the position would be cut
// to 0,0.
INSTANTIATE_TEST_SUITE_P(
    Areas, VktctlScan,
    ::testing::Values(
        ScanCliCase{"Default", {}, {0, 0, 800, 480}},
        ScanCliCase{"DiagramVga", {QStringLiteral("--preset"), QStringLiteral("diagram-vga")}, {0, 93, 520, 387}},
        // X is set before W, so it is clamped against the preset's width; W then fits what is left.
        ScanCliCase{"AreaThroughTheClamps",
                    {QStringLiteral("--preset"), QStringLiteral("full-vga"), QStringLiteral("--area"),
                     QStringLiteral("100,50,300,500"), QStringLiteral("--frame"), QStringLiteral("123456")},
                    {0, 0, 300, 480}},
        // Y comes before H: against the full height it is cut to 0.
        ScanCliCase{"SmallArea", {QStringLiteral("--area=0,10,1,20")}, {0, 0, 1, 20}},
        ScanCliCase{"MovedArea",
                    {QStringLiteral("--area"), QStringLiteral("0,0,100,50"), QStringLiteral("--area"),
                     QStringLiteral("300,200,100,50")},
                    {300, 200, 100, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither fault may leave a file behind, and the message tells them apart: a bad column index
// gives the plain text, an unanswered scan the one with Timeout.
TEST(VktctlScan, FailureExitsWithTheMessageAndWritesNoFile) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  sim.withDevice([](vktsim::SimDevice& d) { d.display.config.badIndexAtColumn = 5; });
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("screen.bmp"));
  auto r = runVktctl(port, {QStringLiteral("scan"), QStringLiteral("-o"), path}, 0.05);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("Device doesn't respond!"));
  EXPECT_FALSE(QFile::exists(path));

  // Resetting the whole config first removes the bad index, so that the missing answer is the only
  // fault in the second run.
  sim.withDevice([](vktsim::SimDevice& d) { d.display.config = {}, d.display.config.answerScan = false; });
  r = runVktctl(port, {QStringLiteral("scan"), QStringLiteral("-o"), path}, 0.05);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("Timeout: Device doesn't respond!"));
  EXPECT_FALSE(QFile::exists(path));
}

TEST(VktctlScan, UsageErrors) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("x.bmp"));
  const QStringList cases[] = {
      {QStringLiteral("scan")},
      {QStringLiteral("scan"), QStringLiteral("--preset"), QStringLiteral("huge"), QStringLiteral("-o"), out},
      {QStringLiteral("scan"), QStringLiteral("--area"), QStringLiteral("1,2,3"), QStringLiteral("-o"), out},
      {QStringLiteral("scan"), QStringLiteral("--frame"), QStringLiteral("red"), QStringLiteral("-o"), out},
      {QStringLiteral("scan"), QStringLiteral("-o"), dir.filePath(QStringLiteral("missing/x.bmp"))},
  };
  for (const auto& args : cases) {
    // Port 9: nothing may be contacted before the arguments are found good.
    const auto r = runVktctl(9, args);
    EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(out));
}

// A .png name gets the same picture as PNG; the .bmp stays byte for byte the exported bitmap.
TEST(VktctlScan, PngHoldsTheSamePictureAsTheBitmap) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QTemporaryDir dir;
  const QString bmp = dir.filePath(QStringLiteral("s.BMP")), png = dir.filePath(QStringLiteral("s.png"));
  const QStringList area{QStringLiteral("scan"),    QStringLiteral("--area"), QStringLiteral("10,20,64,48"),
                         QStringLiteral("--frame"), QStringLiteral("203040"), QStringLiteral("-o")};
  ASSERT_EQ(runVktctl(port, area + QStringList{bmp}).exitCode, 0);
  ASSERT_EQ(runVktctl(port, area + QStringList{png}).exitCode, 0);
  QFile f(png);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(8).startsWith("\x89PNG"));
  // Both pictures are converted to RGB888 because QImage equality also depends on the pixel
  // format, and the two readers may deliver different ones.
  const QImage fromBmp = QImage(bmp, "BMP").convertToFormat(QImage::Format_RGB888);
  const QImage fromPng = QImage(png, "PNG").convertToFormat(QImage::Format_RGB888);
  ASSERT_EQ(fromBmp.size(), QSize(810, 490));
  EXPECT_EQ(fromPng, fromBmp);
}

// --count: numbered pictures, each path on stdout; a second series in the same folder goes on after the first.
TEST(VktctlScanSeries, NumberedPicturesNothingWrittenOver) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QTemporaryDir dir;
  const QString folder = dir.path() + QLatin1Char('/');
  auto r = runVktctl(port, {"scan", "--count", "3", "-o", folder});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  QByteArray screen;  // the demo screen, made at the first scan
  sim.withDevice([&](vktsim::SimDevice& d) { screen = d.display.config.screen; });
  const auto native = [&](const char* name) { return QDir::toNativeSeparators(dir.filePath(QLatin1String(name))); };
  EXPECT_EQ(r.out, native("scan-0001.png") + "\n" + native("scan-0002.png") + "\n" + native("scan-0003.png") + "\n");
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("All 3 pictures saved."));
  const QImage third(dir.filePath(QStringLiteral("scan-0003.png")), "PNG");
  EXPECT_EQ(differingPixels(third.convertToFormat(QImage::Format_RGB888), screen, {0, 0, 800, 480}), 0);
  EXPECT_FALSE(third.text(QStringLiteral("Creation Time")).isEmpty()) << "each picture says when it was taken";

  r = runVktctl(port, {"scan", "--count", "2", "--every", "0.01", "-o", folder});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, native("scan-0004.png") + "\n" + native("scan-0005.png") + "\n");

  r = runVktctl(port, {"scan", "--count", "2", "--preset", "diagram-vga", "-o", dir.filePath("dia-%02d.BMP")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, native("dia-01.BMP") + "\n" + native("dia-02.BMP") + "\n");
  EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("dia-02.BMP"))).size(), 1191734) << "the bitmap as File > Save";
  // 3 + 2 + 2 pictures: a smaller number would mean that one series wrote over another, a larger
  // one that a stray file was left.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 7);
}

TEST(VktctlScanSeries, UsageErrorsSendNothing) {
  QTemporaryDir dir;
  const QString folder = dir.path() + QLatin1Char('/');
  // The rows without a remark are a type other than .png or .bmp, folders that do not exist, a
  // count of 0, a negative interval, --every without --count, and a folder as the target of a
  // single scan.
  const QStringList cases[] = {
      {"scan", "--count", "2", "-o", dir.filePath("one.png")},          // no number pattern
      {"scan", "--count", "2", "-o", dir.filePath("a-%02d-%02d.png")},  // two
      {"scan", "--count", "2", "-o", dir.filePath("a-%d.png")},         // no width
      {"scan", "--count", "2", "-o", dir.filePath("a-%04d.jpg")},
      {"scan", "--count", "2", "-o", dir.filePath("missing/")},
      {"scan", "--count", "2", "-o", dir.filePath("missing/a-%04d.png")},
      {"scan", "--count", "0", "-o", folder},
      {"scan", "--count", "2", "--every", "-1", "-o", folder},
      {"scan", "--every", "1", "-o", dir.filePath("one.png")},
      {"scan", "-o", folder},
  };
  for (const auto& args : cases) {
    const auto r = runVktctl(9, args);  // port 9: nothing may be contacted
    EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
  }
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
