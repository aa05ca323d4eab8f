/*
 * Runs the real vktctl program against an emulator in this process and compares exit code, stderr
 * and what the emulator recorded. Each run goes through one helper, which fixes the locale and
 * returns the stderr lines without blanks, so that the tests can count lines from the end. The
 * emulator lives through a whole test; its settings and records are therefore set or cleared
 * between runs wherever an expectation depends on them.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QProcess>

#include "link/wire.h"

#include "update_support.h"

using namespace vkttest;

namespace {

// The exit code starts at -1, which none of the tests expects, so a result that was never filled
// in cannot pass for a success.
struct CliRun {
  int exitCode = -1;
  QString out;
  QStringList errLines;
};

// Blocks until the program ends, without running this thread's event loop; the emulator has to go
// on serving meanwhile.
CliRun runVktctl(quint16 port, const QStringList& args) {
  QProcess p;
  // The program's own texts, whatever the machine's locale.
  auto env = QProcessEnvironment::systemEnvironment();
  // LANGUAGE may take precedence over LANG when translations are chosen, so setting LANG alone
  // would not be enough.
  for (const char* name : {"LANGUAGE", "LC_MESSAGES"}) env.remove(QString::fromLatin1(name));
  // LC_ALL overrides each other LC_ variable and would undo the LC_CTYPE set next.
  env.remove(QStringLiteral("LC_ALL"));
  // The texts stay untranslated through LANG, but the encoding must be UTF-8: the output is
  // decoded as such, and the arrow in "V03 → V04" is not ASCII.
  env.insert(QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
  env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(VKTCTL_PATH),
          QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                      QString::number(port), QStringLiteral("update")} +
              args);
  // EXPECT rather than ASSERT, since ASSERT returns without a value and this function has to
  // return one.
  EXPECT_TRUE(p.waitForFinished(60000));
  CliRun r;
  r.exitCode = p.exitCode();
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  // With Windows line ends made plain and empty lines dropped, last() is the last text printed,
  // not the empty piece after the final line end.
  r.errLines =
      QString::fromUtf8(p.readAllStandardError().replace("\r\n", "\n")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return r;
}

}  // namespace

// The contract of `vktctl update`: exit 0 or 1 with the outcome last on stderr, nothing on stdout.
TEST(VktctlUpdate, OutcomesAndExitCodes) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  TempFiles files;
  // The sizes differ, so an image left from another case cannot match by accident. 5000 bytes make
  // 20 LAN packets: 19 x 256 is 4864, and the remaining 136 need one more.
  const QByteArray lan = patternFile(5000), firmware = patternFile(3000), software = patternFile(1000);
  const QString lanPath = files.write(QStringLiteral("LANDRV.BIN"), lan);
  const QString fwPath = files.write(QStringLiteral("tqm.bin"), firmware);
  const QString swPath = files.write(QStringLiteral("ABCDEFGH08.KWF"), software);  // older than the emulator's V012
  const QString older = QStringLiteral(
      "File contains older firmware than installed, do you really want to install the old version (could drive the "
      "Duvuri unaccessible)?");

  // An empty result with exit code 0 stands for the success text. In "no target" it means that the
  // wording is not checked, only the exit code and that nothing was sent.
  struct {
    const char* name;
    QStringList args;
    int answerAtPacket;
    int exitCode;
    QString result;    // the result's first line; empty: the success text
    QByteArray image;  // what the receiver must hold afterwards; empty: not checked
  } cases[] = {
      {"lan", {QStringLiteral("--target"), QStringLiteral("lan"), lanPath}, 0, 0, {}, lan},
      {"firmware", {QStringLiteral("--target"), QStringLiteral("firmware"), fwPath}, 0, 0, {}, firmware},
      {"software yes",
       {QStringLiteral("--target"), QStringLiteral("software"), swPath, QStringLiteral("--yes")},
       0,
       0,
       {},
       software},
      {"software no",
       {QStringLiteral("--target"), QStringLiteral("software"), swPath},
       0,
       1,
       QStringLiteral("Nothing was installed: a question was answered No (--yes answers Yes)."),
       {}},
      {"wrong extension",
       {QStringLiteral("--target"), QStringLiteral("software"), lanPath},
       0,
       2,  // an input error
       QStringLiteral("No  *.KWF File!"),
       {}},
      {"refused",
       {QStringLiteral("--target"), QStringLiteral("lan"), lanPath},
       3,
       1,
       QStringLiteral("File cannot be loaded into VKT!"),
       {}},
      {"no target", {lanPath}, 0, 2, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs before each case because the emulator is shared. Without the fresh log, the start code
    // of an earlier update would make a case that must send nothing fail.
    sim.withDevice([&](vktsim::SimDevice& d) {
      d.update.eraseMs = 50;
      d.update.progressReplies = 1;
      d.update.answerAtPacket = c.answerAtPacket;
      d.updateLog = {};
    });
    const CliRun r = runVktctl(port, c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.errLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << "stdout carries data only";
    // After the transfer start the result's text comes last, after the versions or where it stopped, and the
    // image's SHA-256.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(c.image.isEmpty() ? lan : c.image, QCryptographicHash::Sha256).toHex());
    // The lines are counted from the end, as others may come before them. The digest is that of
    // the case's image; "refused" names no image but sends the LAN file, hence the fallback to it
    // above.
    if (c.exitCode == 0) {
      ASSERT_GE(r.errLines.size(), 3);
      EXPECT_EQ(r.errLines.at(r.errLines.size() - 3),
                QStringLiteral("The versions did not change: LAN V03; VKT0001 V012"));
      EXPECT_EQ(r.errLines.at(r.errLines.size() - 2), QStringLiteral("SHA-256 of the image: ") + digest);
      EXPECT_EQ(r.errLines.last(), QStringLiteral("File transfer finished successfully!"));
    } else if (QLatin1String(c.name) == QLatin1String("refused")) {
      // The emulator answers at packet 3, so the erase is over and the text must say where the
      // transfer ended.
      ASSERT_GE(r.errLines.size(), 3);
      EXPECT_EQ(r.errLines.at(r.errLines.size() - 3), QStringLiteral("It stopped after the erase, at packet 3 of 20."));
      EXPECT_EQ(r.errLines.at(r.errLines.size() - 2), QStringLiteral("SHA-256 of the image: ") + digest);
      EXPECT_EQ(r.errLines.last(), c.result);
    } else if (!c.result.isEmpty()) {
      ASSERT_FALSE(r.errLines.isEmpty());
      EXPECT_EQ(r.errLines.last(), c.result);
      // An unattended question is answered No, and question and answer must both be readable on
      // stderr, not just the final result.
      if (QLatin1String(c.name) == QLatin1String("software no")) {
        EXPECT_TRUE(r.errLines.contains(older + QStringLiteral(" [answered No]")));
      }
    }
    // The log is copied out inside withDevice(), and the comparisons work on the copy.
    vktsim::UpdateLog log;
    sim.withDevice([&](vktsim::SimDevice& d) { log = d.updateLog; });
    // "refused" takes neither branch: its transfer did start, so the start code is not 0, but the
    // image never became complete.
    if (!c.image.isEmpty()) {
      EXPECT_EQ(log.image, c.image);
    } else if (c.answerAtPacket == 0) {
      EXPECT_EQ(log.startCode, 0) << "nothing may be sent";
    }
  }
}

// --check: the checks, the synchronization and the questions, then nothing: the emulator's record of commands ends
// with the probe. Exit 0 when the update would start, 1 when a check refuses.
TEST(VktctlUpdate, CheckSendsNothingAfterTheProbe) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  TempFiles files;
  // The packet counts expected below follow from the sizes: 5000 bytes fill 20 LAN packets, while
  // 1000 software bytes need 4 data packets and 3 name blocks, 7 in all.
  const QString lanPath = files.write(QStringLiteral("LANDRV.BIN"), patternFile(5000));
  const QString swPath = files.write(QStringLiteral("ABCDEFGH08.KWF"), patternFile(1000));  // older than V012
  const QString emptyPath = files.write(QStringLiteral("EMPTY.BIN"), QByteArray());
  // A wrong extension gives exit code 1 here, where the same mistake without --check gives 2.
  struct {
    const char* name;
    QStringList args;
    int exitCode;
    QString last;
  } cases[] = {
      {"lan",
       {QStringLiteral("--target"), QStringLiteral("lan"), lanPath},
       0,
       QStringLiteral(
           "The update would start: LAN Driver, 5000 bytes in 20 packets. Nothing was sent to the receiver.")},
      {"software, questions answered Yes",
       {QStringLiteral("--target"), QStringLiteral("software"), swPath, QStringLiteral("--yes")},
       0,
       QStringLiteral(
           "The update would start: VKT Software, 1000 bytes in 7 packets. Nothing was sent to the receiver.")},
      {"software, a question answered No",
       {QStringLiteral("--target"), QStringLiteral("software"), swPath},
       1,
       QStringLiteral("Nothing was installed: a question was answered No (--yes answers Yes).")},
      {"wrong extension",
       {QStringLiteral("--target"), QStringLiteral("software"), lanPath},
       1,
       QStringLiteral("No  *.KWF File!")},
      {"empty file",
       {QStringLiteral("--target"), QStringLiteral("lan"), emptyPath},
       1,
       QStringLiteral("The file is empty: nothing to load into VKT!")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The emulator keeps its record across runs; cleared here, it holds this run's commands only.
    sim.clearReceived();
    const CliRun r = runVktctl(port, QStringList{QStringLiteral("--check")} + c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.errLines.join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(r.errLines.isEmpty());
    EXPECT_EQ(r.errLines.last(), c.last);
    const QList<QByteArray> sent = sim.commands();
    // The list is compared whole, so one further command fails the case. The refused files are no
    // exception: the two probe commands go out for them too.
    EXPECT_EQ(sent, (QList<QByteArray>{QByteArray(1, char(vkt::cmd::kSyncRequest)),
                                       QByteArray(1, char(vkt::cmd::kVersionRequest))}));
  }
}

// After a finished update the receiver is asked again: the result names the versions before and after.
TEST(VktctlUpdate, TheResultNamesTheVersionsBeforeAndAfter) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  TempFiles files;
  const QString lanPath = files.write(QStringLiteral("LANDRV.BIN"), patternFile(600));
  const QString swPath = files.write(QStringLiteral("ABCDEFGH13.KWF"), patternFile(600));
  // Only the LAN version changes with this update: from 0x03 to 0x04, shown as V03 and V04.
  sim.withDevice([](vktsim::SimDevice& d) {
    d.update.eraseMs = 50;
    d.update.lanVersionAfter = 0x04;
  });
  CliRun r = runVktctl(port, {QStringLiteral("--target"), QStringLiteral("lan"), lanPath});
  ASSERT_EQ(r.exitCode, 0) << r.errLines.join(QLatin1Char('\n')).toStdString();
  ASSERT_GE(r.errLines.size(), 3);
  EXPECT_EQ(r.errLines.at(r.errLines.size() - 3), QStringLiteral("LAN V03 \u2192 V04"));

  // The LAN change is taken back, so the second run reports the software alone. The digits of
  // 0x013 are shown as they stand, as V013.
  sim.withDevice([](vktsim::SimDevice& d) {
    d.update.lanVersionAfter.reset();
    d.update.softwareVersionAfter = 0x013;
  });
  // No --yes is needed: the name gives version 13, which is not older than the installed 12 and
  // raises no question about the LAN driver.
  r = runVktctl(port, {QStringLiteral("--target"), QStringLiteral("software"), swPath});
  ASSERT_EQ(r.exitCode, 0) << r.errLines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(r.errLines.at(r.errLines.size() - 3), QStringLiteral("VKT0001 V012 \u2192 V013"));
}
