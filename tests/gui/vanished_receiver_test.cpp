// A receiver that goes away without ending the connection (switched off, out of range): nothing of the
// connection gets through any more, and no end of it arrives. The idle window notices within about 10 s:
// the box is unticked, the strip says the receiver no longer answers, and the link connects again, so that
// the receiver is back as soon as it answers again.
//
// The packets are dropped for real: the test runs itself again in a network namespace of its own (unshare -n)
// and drops the emulator's packets there with an nftables rule. That needs root, unshare, ip and nft; without
// them the test is skipped.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include "window_fixture.h"

using namespace vkttest;

namespace {

const char* const kInNamespace = "VKT_TEST_IN_NETNS";

QString tool(const QString& name) {
  const QString found = QStandardPaths::findExecutable(name);
  return found.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                         : found;
}

// Runs a tool to its end; its output on failure.
bool runTool(const QString& name, const QStringList& args, QString* output = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(tool(name), args);
  const bool ok = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (output) *output = QString::fromLocal8Bit(p.readAll());
  return ok;
}

}  // namespace

TEST(VanishedReceiver, TheIdleWindowNoticesWithinAboutTenSecondsAndConnectsAgain) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root for a network namespace of its own";
  for (const char* name : {"unshare", "ip", "nft"})
    if (tool(QString::fromLatin1(name)).isEmpty()) GTEST_SKIP() << name << " is not installed";
  QString probe;
  if (!runTool(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("true")}, &probe))
    GTEST_SKIP() << "no network namespace here: " << probe.toStdString();
  QProcess p;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kInNamespace), QStringLiteral("1"));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(tool(QStringLiteral("unshare")),
          {QStringLiteral("-n"), QStringLiteral("--"), QCoreApplication::applicationFilePath(),
           QStringLiteral("--gtest_filter=VanishedReceiverInNamespace.*")});
  ASSERT_TRUE(p.waitForFinished(120000)) << "the run in the namespace did not end";
  const QString out = QString::fromLocal8Bit(p.readAll());
  std::printf("%s", qPrintable(out));
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << "the run in the namespace did not pass";
}

TEST(VanishedReceiverInNamespace, WindowNoticesAndConnectsAgain) {
  if (!qEnvironmentVariableIsSet(kInNamespace)) GTEST_SKIP() << "runs only inside the namespace its outer test makes";
  QString out;
  ASSERT_TRUE(runTool(QStringLiteral("ip"),
                      {QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")},
                      &out))
      << out.toStdString();
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  auto* hint = child<QLabel>(&w, "connectHint");
  auto* wlan = child<QCheckBox>(&w, "wlanCheck");
  const QString port = QString::number(w.link().settings().port);
  // Nothing of the emulator's connections gets through in either direction: it has vanished.
  const QString rules =
      QStringLiteral(
          "table inet vanish {\n"
          "  chain in { type filter hook input priority 0; tcp sport %1 drop; tcp dport %1 drop; }\n"
          "  chain out { type filter hook output priority 0; tcp sport %1 drop; tcp dport %1 drop; }\n"
          "}\n")
          .arg(port);
  QTemporaryDir dir;
  const QString rulesFile = dir.filePath(QStringLiteral("vanish.nft"));
  {
    QFile f(rulesFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rules.toUtf8());
  }
  ASSERT_TRUE(runTool(QStringLiteral("nft"), {QStringLiteral("-f"), rulesFile}, &out)) << out.toStdString();
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(spinUntil([&] { return !wlan->isChecked(); }, 30000)) << "still ticked after 30 s";
  const qint64 noticedMs = t.elapsed();
  std::printf("[ timing ] the vanished receiver was noticed after %lld ms of idleness\n", noticedMs);
  EXPECT_LE(noticedMs, 12000);
  EXPECT_GE(noticedMs, 2000) << "noticed by something else than the missing answers";
  EXPECT_FALSE(hint->isHidden());
  EXPECT_EQ(hint->text(), QStringLiteral("The receiver no longer answers. Connecting again…"));
  EXPECT_TRUE(w.link().isRunning()) << "the link goes on trying";
  EXPECT_TRUE(e.prompter.shown.isEmpty()) << "nothing ran: no box";

  // Back in range: the link's next attempt gets through.
  ASSERT_TRUE(runTool(
      QStringLiteral("nft"),
      {QStringLiteral("delete"), QStringLiteral("table"), QStringLiteral("inet"), QStringLiteral("vanish")}, &out))
      << out.toStdString();
  ASSERT_TRUE(spinUntil([&] { return wlan->isChecked(); }, 20000)) << "not connected again";
  EXPECT_TRUE(hint->isHidden());
  EXPECT_TRUE(spinUntil([&] { return !child<QLineEdit>(&w, "versionEdit")->text().isEmpty(); }))
      << "the probe follows the connection";
}
