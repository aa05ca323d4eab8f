// Ctrl+C in vktctl: the running operation stops at once (not when its reply timer runs out), says so
// as its last line and exits with 130; a download keeps the earlier file and leaves no temporary
// file. During an update transfer the first Ctrl+C only warns and the transfer goes on.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "scripted_prompter.h"
#include "simulator.h"
#include "test_files.h"
#include "update/updatetransfer.h"

using vkttest::readFile;
using vkttest::writeFile;

namespace {

// One row of the table: arrange sets the fault in the simulated receiver before vktctl starts,
// stalled is polled until that fault has taken hold, and only then is the signal sent. The
// remaining fields are what the run must leave behind.
struct InterruptCase {
  const char* name;
  QStringList args;  // %D: the test's folder
  std::function<void(vktsim::SimDevice&)> arrange;
  // Asked again and again while the program runs, so it only reads the device's counters and
  // changes nothing.
  std::function<bool(vktsim::SimDevice&)> stalled;  // the receiver has gone silent mid-operation
  // True makes the test send a second SIGINT after the warning; false also demands that the
  // warning never appears.
  bool warnsFirst;
  QString lastLine;
  // Compared as a whole, so {} means that nothing at all may be printed there.
  QString out;  // stdout
};

const QString kWarning =
    QStringLiteral("Stopping the update now can leave the receiver unusable. Press Ctrl+C again to stop it anyway.");

// Adds nothing to the base; it ties the parameter type to the suite name that TEST_P and the
// instantiation below share.
class VktctlInterrupt : public ::testing::TestWithParam<InterruptCase> {};

}  // namespace

TEST_P(VktctlInterrupt, StopsCleanly) {
  const InterruptCase& c = GetParam();
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  // The fault has to be in place before the program connects, or the operation could run past the
  // point where it should stall.
  sim.withDevice(c.arrange);
  QTemporaryDir dir;
  {
    // The inner scope closes the three files, which flushes them, before the folder is listed and
    // vktctl reads them. Every case gets all three, whether its command uses them or not. This one
    // has the name that the Download case would replace, as it passes --overwrite.
    QFile earlier(dir.filePath(QStringLiteral("File2_40960Spls_145500000Hz.WAV")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    QFile upload(dir.filePath(QStringLiteral("UP.HEX")));
    ASSERT_TRUE(upload.open(QIODevice::WriteOnly));
    upload.write(QByteArray(4000, 'u'));
    QFile image(dir.filePath(QStringLiteral("LANDRV.BIN")));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write(QByteArray(20000, 'l'));
  }
  // Taken after the files are written and before the program starts; entryList sorts by name, so
  // the two lists can be compared directly at the end.
  const QStringList before = QDir(dir.path()).entryList(QDir::Files);

  QStringList args = c.args;
  // Replaces inside each string too: %D/UP.HEX becomes the folder's path followed by /UP.HEX. The
  // copy is needed because the parameter is const.
  args.replaceInStrings(QStringLiteral("%D"), dir.path());
  QProcess p;
  auto env = QProcessEnvironment::systemEnvironment();
  // Settings inherited from the shell that runs the tests must not reach vktctl; the 4000 ms limit
  // below counts on reply timers that run in real time.
  env.remove(QStringLiteral("VKT_HOST"));
  env.remove(QStringLiteral("VKT_PORT"));
  env.remove(QStringLiteral("VKT_TIME_SCALE"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(VKTCTL_PATH), QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                                   QStringLiteral("--port"), QString::number(port)} +
                                           args);
  ASSERT_TRUE(p.waitForStarted());
  QString err;
  // The device is only reached through the callback, so the answer is carried out in s.
  auto stalled = [&] {
    bool s = false;
    sim.withDevice([&](vktsim::SimDevice& d) { s = c.stalled(d); });
    return s;
  };
  // Without this wait the signal could arrive before the operation has begun, or before the
  // program has anything to install against it, and the case would test something else.
  ASSERT_TRUE(vkttest::spinUntil(stalled, 20000)) << p.readAllStandardError().toStdString();

  // Started just before the first signal, so connecting and reaching the stall do not count; with
  // warnsFirst the wait for the warning does.
  QElapsedTimer t;
  t.start();
  ASSERT_EQ(::kill(pid_t(p.processId()), SIGINT), 0);
  if (c.warnsFirst) {
    // The second signal must wait for the warning: a SIGINT sent while one is still pending merges
    // with it, and the program would see a single Ctrl+C.
    ASSERT_TRUE(vkttest::spinUntil([&] {
      // Each read empties the buffer, so the pieces are collected in err; the warning may come in
      // parts, and the checks after the exit need the whole text.
      err += QString::fromUtf8(p.readAllStandardError());
      return err.contains(kWarning);
    }));
    EXPECT_EQ(p.state(), QProcess::Running) << "the first Ctrl+C only warns";
    ASSERT_EQ(::kill(pid_t(p.processId()), SIGINT), 0);
  }
  // Longer than the reply timers, so a program that wrongly waits for one still ends here and
  // fails on the elapsed time.
  ASSERT_TRUE(p.waitForFinished(15000));
  // The reply timers run 6 s and 7 s: the stop did not wait for them.
  EXPECT_LT(t.elapsed(), 4000);
  err += QString::fromUtf8(p.readAllStandardError());
  // A process killed by SIGINT itself would be reported as CrashExit; NormalExit with 130 shows
  // that the program caught the signal and left by its own way.
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 130) << err.toStdString();
  // Dropping empty parts removes the piece after the final newline, so last() is the last line
  // with text.
  const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.last(), c.lastLine) << err.toStdString();
  EXPECT_EQ(err.contains(kWarning), c.warnsFirst);
  QString out = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_EQ(out, c.out);
  // Nothing new in the folder, no temporary file; the earlier file as it was.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
  EXPECT_EQ(readFile(dir.filePath(QStringLiteral("File2_40960Spls_145500000Hz.WAV"))), QByteArray("earlier"));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, VktctlInterrupt,
    ::testing::Values(
        InterruptCase{"Download",
                      {QStringLiteral("download"), QStringLiteral("1"), QStringLiteral("--dir"), QStringLiteral("%D"),
                       QStringLiteral("--overwrite")},
                      [](vktsim::SimDevice& d) {
                        // The recording is replaced under its own list entry, and the silence
                        // comes at block 20, when part of the file has already arrived and must be
                        // thrown away.
                        d.recorder.recordings[1] = vktsim::audioRecording(d.recorder.recordings[1].entry, 0, 40);
                        d.recorder.faults.silentAtBlock = 20;
                      },
                      [](vktsim::SimDevice& d) { return d.recorder.blocksSent >= 20; },
                      false,
                      QStringLiteral("Copy cancelled: nothing was saved, an earlier file is kept."),
                      {}},
        InterruptCase{
            "DownloadAll",
            {QStringLiteral("download"), QStringLiteral("--all"), QStringLiteral("--dir"), QStringLiteral("%D")},
            [](vktsim::SimDevice& d) { d.recorder.faults.silentAtBlock = 1; },
            [](vktsim::SimDevice& d) { return d.recorder.downloadRequests > 0 && d.recorder.blocksSent >= 1; },
            false,
            QStringLiteral("Stopped by Ctrl+C: 0 of 15 recordings copied."),
            {}},
        InterruptCase{"List",
                      {QStringLiteral("list")},
                      [](vktsim::SimDevice& d) { d.recorder.faults.silentAtEntry = 3; },
                      [](vktsim::SimDevice& d) { return d.recorder.nextEntry >= 3; },
                      false,
                      QStringLiteral("Loading the list was cancelled: the list holds the entries received so far."),
                      QStringLiteral("0\t00001 A  0:12:01 145,500,000\n1\t00002 A  0:12:02 145,500,000\n"
                                     "2\t00003 A  0:12:03 145,500,000\n")},
        InterruptCase{"Upload",
                      {QStringLiteral("upload"), QStringLiteral("%D/UP.HEX")},
                      [](vktsim::SimDevice& d) {
                        // The receiver goes silent at reply index 2, so the check below waits
                        // until the reply count is above 2, that is 3.
                        d.recorder.faults.uploadReplyIndex = 2;
                        d.recorder.faults.uploadReplyWord = -1;
                      },
                      [](vktsim::SimDevice& d) { return d.recorder.upload.replies > 2; },
                      false,
                      QStringLiteral("Upload cancelled: the receiver did not get the whole file."),
                      {}},
        InterruptCase{"Scan",
                      {QStringLiteral("scan"), QStringLiteral("-o"), QStringLiteral("%D/screen.bmp")},
                      [](vktsim::SimDevice& d) { d.display.config.silentAfterColumns = 10; },
                      [](vktsim::SimDevice& d) { return d.display.log.columnsSent >= 10; },
                      false,
                      QStringLiteral("Scan cancelled."),
                      {}},
        InterruptCase{
            "SlotsRead",
            {QStringLiteral("slots"), QStringLiteral("read"), QStringLiteral("-o"), QStringLiteral("%D/slots.Mem")},
            [](vktsim::SimDevice& d) { d.memory.silentAt = 5; },
            [](vktsim::SimDevice& d) { return d.memory.requestCount >= 5; },
            false,
            QStringLiteral("Stopped by the user; 4 of 63 slots were read; missing: slots 5 to 63."),
            {}},
        InterruptCase{"UpdateWarnsFirst",
                      {QStringLiteral("update"), QStringLiteral("--target"), QStringLiteral("lan"),
                       QStringLiteral("%D/LANDRV.BIN")},
                      [](vktsim::SimDevice& d) {
                        d.update.eraseMs = 50;
                        // By the third packet the transfer itself is under way, the phase in which
                        // the first Ctrl+C only warns.
                        d.update.answerAtPacket = 3;
                        d.update.answerWord = -1;
                      },
                      [](vktsim::SimDevice& d) { return d.updateLog.packets >= 3; },
                      true,
                      vkt::UpdateTransfer::cancelledText(),
                      {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl+C between the pictures of a series: the pictures saved stay, the next scan is not started.
TEST(VktctlInterruptSeries, KeepsThePicturesSaved) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QTemporaryDir dir;
  QProcess p;
  // With 3600 s between pictures the program is sure to be waiting after the first one, so the
  // signal falls between two scans.
  p.start(QStringLiteral(VKTCTL_PATH),
          {QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(port),
           QStringLiteral("scan"), QStringLiteral("--count"), QStringLiteral("5"), QStringLiteral("--every"),
           QStringLiteral("3600"), QStringLiteral("-o"), dir.path() + QLatin1Char('/')});
  ASSERT_TRUE(p.waitForStarted());
  QString out;
  ASSERT_TRUE(vkttest::spinUntil(
      [&] {
        // The newline ends the line that names the first saved picture, so the signal is not sent
        // before that picture is reported.
        out += QString::fromUtf8(p.readAllStandardOutput());
        return out.endsWith(QLatin1Char('\n'));
      },
      20000));
  ASSERT_EQ(::kill(pid_t(p.processId()), SIGINT), 0);
  ASSERT_TRUE(p.waitForFinished(15000));
  out += QString::fromUtf8(p.readAllStandardOutput());
  const QStringList err = QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_EQ(p.exitCode(), 130);
  ASSERT_FALSE(err.isEmpty());
  EXPECT_EQ(err.last(), QStringLiteral("Stopped by Ctrl+C: 1 of 5 pictures saved."));
  // Exactly one path: a second scan started after the signal would add a line here or a file to
  // the folder.
  EXPECT_EQ(out, QDir::toNativeSeparators(dir.filePath(QStringLiteral("scan-0001.png"))) + QLatin1Char('\n'));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("scan-0001.png")});
}
