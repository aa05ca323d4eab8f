// The emulator with one client (a newer connection closes the older) and with several (each connection in a
// session of its own against the one receiver state), spoken to through raw sockets.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpSocket>
#include <memory>

#include "link/framing.h"
#include "impairedproxy.h"
#include "link/wire.h"
#include "memory_sim.h"
#include "simulator.h"

namespace {

std::unique_ptr<QTcpSocket> connectTo(quint16 port) {
  auto s = std::make_unique<QTcpSocket>();
  s->connectToHost(QHostAddress(QHostAddress::LocalHost), port);
  EXPECT_TRUE(s->waitForConnected(5000));
  return s;
}

void send(QTcpSocket& s, const QByteArray& bytes) {
  s.write(bytes);
  ASSERT_TRUE(s.waitForBytesWritten(5000));
}

// Reads exactly n bytes (less when the time runs out or the connection ends).
QByteArray readBytes(QTcpSocket& s, qsizetype n, int timeoutMs = 5000) {
  QByteArray got;
  QDeadlineTimer deadline(timeoutMs);
  while (got.size() < n && !deadline.hasExpired()) {
    if (s.bytesAvailable() == 0 && !s.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) break;
    got += s.read(n - got.size());
  }
  return got;
}

QByteArray slotFrame(int slot, const QByteArray& image) {
  return vkt::makeFrame(vktsim::slotRecord(std::uint32_t(slot), image));
}

QByteArray slotWrite(int slot, const QByteArray& image) {
  QByteArray cmd;
  cmd.append(vkt::cmd::kSlotWrite);
  cmd.append(char(slot));
  cmd.append(2, '\0');
  cmd += image;
  return cmd;
}

}  // namespace

TEST(SeveralClients, EachConnectionHasItsOwnSessionOfTheOneReceiver) {
  vktsim::Simulator sim;
  sim.setSeveralClients(true);
  const quint16 port = sim.start(0);
  ASSERT_NE(port, 0);
  auto a = connectTo(port);
  auto b = connectTo(port);
  const QByteArray image(vkt::kSlotImageSize, char(0x5A));
  const QByteArray write = slotWrite(5, image);

  // A's write arrives in two parts with B's read between them: neither command takes the other's bytes.
  send(*a, write.left(100));
  send(*b, QByteArray(1, vkt::cmd::kSlotRead));
  EXPECT_EQ(readBytes(*b, slotFrame(1, {}).size()), slotFrame(1, vktsim::demoSlotImage(1)))
      << "B's first read gets slot 1";
  send(*a, write.mid(100));
  EXPECT_EQ(readBytes(*a, vkt::makeFrame(vktsim::wordRecord(0)).size()), vkt::makeFrame(vktsim::wordRecord(0)));

  // The slots are shared; the read counter is each client's own.
  send(*b, QByteArray(4, vkt::cmd::kSlotRead));
  QByteArray expectedB;
  for (int slot = 2; slot <= 4; ++slot) expectedB += slotFrame(slot, vktsim::demoSlotImage(slot));
  expectedB += slotFrame(5, image);
  EXPECT_EQ(readBytes(*b, expectedB.size()), expectedB) << "B reads on from slot 2 and sees A's write in slot 5";
  send(*a, QByteArray(1, vkt::cmd::kSlotRead));
  EXPECT_EQ(readBytes(*a, slotFrame(1, {}).size()), slotFrame(1, vktsim::demoSlotImage(1)))
      << "A's first read gets slot 1";

  EXPECT_EQ(a->state(), QAbstractSocket::ConnectedState);
  EXPECT_EQ(b->state(), QAbstractSocket::ConnectedState);
  EXPECT_EQ(sim.connectionCount(), 2);

  // A client that leaves takes its session along; the other goes on.
  a->disconnectFromHost();
  send(*b, QByteArray(1, vkt::cmd::kSyncRequest));
  EXPECT_EQ(readBytes(*b, vkt::makeFrame(vktsim::wordRecord(85)).size()), vkt::makeFrame(vktsim::wordRecord(85)));
}

TEST(SeveralClients, ByDefaultTheNewerConnectionClosesTheOlder) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  ASSERT_NE(port, 0);
  auto a = connectTo(port);
  send(*a, QByteArray(1, vkt::cmd::kSlotRead));
  EXPECT_EQ(readBytes(*a, slotFrame(1, {}).size()), slotFrame(1, vktsim::demoSlotImage(1)));
  auto b = connectTo(port);
  EXPECT_TRUE(a->state() == QAbstractSocket::UnconnectedState || a->waitForDisconnected(5000))
      << "the older connection is closed";
  send(*b, QByteArray(1, vkt::cmd::kSyncRequest));
  EXPECT_EQ(readBytes(*b, vkt::makeFrame(vktsim::wordRecord(85)).size()), vkt::makeFrame(vktsim::wordRecord(85)));
  EXPECT_EQ(sim.connectionCount(), 2);
}

// A program started while a client is connected (tests start vktctl so while the emulator serves another)
// gets no hold on that client's connection: when a newer client takes the receiver, the older sees the close
// at once, straight from the emulator and through the WLAN model alike.
class OlderClientWithAProgramStarted : public ::testing::TestWithParam<bool> {};

TEST_P(OlderClientWithAProgramStarted, SeesTheClose) {
  const bool throughWlan = GetParam();
  vktsim::Simulator sim;
  const quint16 simPort = sim.start(0);
  ASSERT_NE(simPort, 0);
  vktsim::WlanProfile profile;
  profile.delayMs = 1;
  profile.jitterMs = 0;
  profile.bytesPerSecond = 0;
  std::unique_ptr<vktsim::ImpairedProxy> proxy;
  if (throughWlan) proxy = std::make_unique<vktsim::ImpairedProxy>(simPort, profile);
  const quint16 port = proxy ? proxy->start() : simPort;
  ASSERT_NE(port, 0);
  auto a = connectTo(port);
  // An answer: the connection has been accepted on the far side (by the proxy too).
  send(*a, QByteArray(1, vkt::cmd::kSlotRead));
  ASSERT_EQ(readBytes(*a, slotFrame(1, {}).size()), slotFrame(1, vktsim::demoSlotImage(1)));

  // Any program with its standard channels redirected, living until it is ended below.
  QProcess program;
  program.start(QStringLiteral(VKTSIM_PATH), {QStringLiteral("--port"), QStringLiteral("0")});
  ASSERT_TRUE(program.waitForStarted(10000));
  auto b = connectTo(port);
  EXPECT_TRUE(a->state() == QAbstractSocket::UnconnectedState || a->waitForDisconnected(5000))
      << "the older connection is closed while the program runs";
  EXPECT_EQ(program.state(), QProcess::Running);
  program.kill();
  program.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(Emulator, OlderClientWithAProgramStarted, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ThroughTheWlanModel" : "Direct");
                         });
