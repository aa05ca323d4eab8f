/*
 * Checks how an update file is cut into commands, without any connection. A helper drains the
 * packet builder into a list, and the parameterized test takes that list apart again as a receiver
 * would, counting sequence bytes on its own and joining the file bytes. Further tests pin single
 * bytes and the point where a label returns. The last ones cover the name header, the percentage
 * and the refusal texts, which are plain functions.
 */
#include <gtest/gtest.h>

#include <QList>

#include "update/refusal.h"
#include "update/updatepackets.h"
#include "update_support.h"  // readable texts in failures

using vkt::UpdateTarget;

namespace {

// The values run from 0 to 250 and repeat after 251 bytes. As no packet carries a multiple of 251
// bytes, neighbouring packets differ, and a swapped or repeated one shows up.
QByteArray fileOf(int size) {
  QByteArray b(size, '\0');
  for (int i = 0; i < size; ++i) b[i] = char((i * 7 + 3) % 251);  // no 0xFF in the file itself
  return b;
}

// The two lists run in step: entry i of showBytesSent belongs to command i, name blocks included.
struct Built {
  QList<QByteArray> commands;
  QList<bool> showBytesSent;
  std::int64_t sentBytes = 0;
};

// Takes everything the builder has, with the counter starting at 1. The default name matters to
// the software image, whose header is expected to read ABCDEFGH10.
Built buildAll(UpdateTarget target, const QByteArray& file, const QByteArray& name = "ABCDEFGH10.KWF") {
  int seq = 1;
  vkt::UpdatePacketBuilder b(target, file, name, seq);
  Built r;
  while (b.hasNext()) {
    const auto c = b.next();
    r.commands << c.bytes;
    r.showBytesSent << c.showBytesSent;
  }
  // Read after the last packet, so it is the final total.
  r.sentBytes = b.sentBytes();
  return r;
}

}  // namespace

// The size comes last, in four bytes with the lowest first: 1000 is 0x3E8 and gives E8 03 00 00.
// The lengths are passed explicitly because the expected bytes contain zeros, at which a plain
// literal would end.
TEST(TransferStart, BytesPerTarget) {
  EXPECT_EQ(vkt::transferStart(UpdateTarget::SoftwareImage, 0x01020304), QByteArray("\x0C\x04\x03\x02\x01", 5));
  EXPECT_EQ(vkt::transferStart(UpdateTarget::LanDriver, 1000), QByteArray("\x09\xE8\x03\x00\x00", 5));
  EXPECT_EQ(vkt::transferStart(UpdateTarget::Firmware, 1435), QByteArray("\x17\x0D\xB3\x01\x09\x9B\x05\x00\x00", 9));
}

// Every packet of every layout: lengths, sequence bytes, the file bytes in order, the 0xFF tail.
struct LayoutCase {
  const char* name;
  UpdateTarget target;
  int size;
  int commands;          // name blocks and data packets
  int fillInLast;        // 0xFF bytes after the file in the last packet (excluding sequence bytes)
  std::uint8_t lastSeq;  // the last sequence byte sent
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PacketsCarryTheFileInOrder) {
  const LayoutCase& c = GetParam();
  const QByteArray file = fileOf(c.size);
  const Built b = buildAll(c.target, file);
  ASSERT_EQ(b.commands.size(), c.commands);
  // The total counts whole packets with their fill, but not the three name blocks: 1000 LAN bytes
  // give 4 x 256 = 1024, and 260 software bytes give 2 x 256 = 512.
  EXPECT_EQ(b.sentBytes, std::int64_t(b.commands.size() - (c.target == UpdateTarget::SoftwareImage ? 3 : 0)) *
                             vkt::fileBytesPerPacket(c.target));

  // Walk the commands as the receiver would, with its own counter.
  int seq = c.target == UpdateTarget::Firmware ? 2 : 1;
  QByteArray data;
  QByteArray header;
  std::uint8_t last = 0;
  // The top bit is always set and the counter runs in the lower seven: 127 gives 0xFF, 128 gives
  // 0x80. Firmware begins at 2, so its first data packet carries 0x82.
  auto takeSeq = [&](char byte) {
    EXPECT_EQ(std::uint8_t(byte), std::uint8_t(0x80 | (seq % 128))) << "counter " << seq;
    last = std::uint8_t(byte);
    ++seq;
  };
  for (int i = 0; i < b.commands.size(); ++i) {
    const QByteArray& cmd = b.commands[i];
    // Three blocks of one sequence byte and four characters bring the 12 header bytes; they are
    // kept apart from the file data.
    if (c.target == UpdateTarget::SoftwareImage && i < 3) {
      ASSERT_EQ(cmd.size(), 5);
      takeSeq(cmd[0]);
      header += cmd.mid(1);
      continue;
    }
    // ASSERT, because the fixed offsets below would otherwise read past a packet that is too
    // short.
    ASSERT_EQ(cmd.size(), vkt::dataPacketSize(c.target));
    switch (c.target) {
      case UpdateTarget::SoftwareImage:
        // 64 groups of a sequence byte and four file bytes: 320 bytes are sent for 256 of the
        // file.
        for (int g = 0; g < 64; ++g) {
          takeSeq(cmd[g * 5]);
          data += cmd.mid(g * 5 + 1, 4);
        }
        break;
      case UpdateTarget::LanDriver:
        takeSeq(cmd[0]);
        data += cmd.mid(1);
        break;
      case UpdateTarget::Firmware:
        EXPECT_EQ(std::uint8_t(cmd[0]), 0x17);
        takeSeq(cmd[1]);
        data += cmd.mid(2);
        break;
    }
  }
  // Groups that hold nothing but fill are numbered as well, so this byte comes from the end of the
  // last packet, not from the end of the file.
  EXPECT_EQ(last, c.lastSeq);
  EXPECT_EQ(data.left(c.size), file);
  EXPECT_EQ(data.size() - c.size, c.fillInLast);
  // The data is longer than the file by the fill only, and each of those bytes must be 0xFF.
  EXPECT_EQ(data.mid(c.size), QByteArray(data.size() - c.size, char(0xFF)));
  if (c.target == UpdateTarget::SoftwareImage) {
    EXPECT_EQ(header, QByteArray("\0\0ABCDEFGH10", 12));
  }
}

// Sizes on and just beside a packet boundary, and runs long enough to wrap the counter. For
// Software1001, 4 x 256 = 1024 leaves 23 bytes of fill, and the last counter is 3 + 256 = 259,
// whose remainder by 128 is 3: 0x83. The lambda supplies the test names, which must be unique and
// may hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        // 0x81..0x84; the fourth carries 232 file bytes and 24 bytes 0xFF.
        LayoutCase{"Lan1000", UpdateTarget::LanDriver, 1000, 4, 24, 0x84},
        LayoutCase{"Lan256", UpdateTarget::LanDriver, 256, 1, 0, 0x81},
        // Name blocks 0x81..0x83, groups 0x84..0xC3, then 0xC4 with bytes 256..259 and fillers to 0x83.
        LayoutCase{"Software260", UpdateTarget::SoftwareImage, 260, 5, 252, 0x83},
        // A multiple of four, not of 256: the last carrying group holds four file bytes.
        LayoutCase{"Software1000", UpdateTarget::SoftwareImage, 1000, 7, 24, std::uint8_t(0x80 | ((3 + 4 * 64) % 128))},
        LayoutCase{"Software1001", UpdateTarget::SoftwareImage, 1001, 7, 23, std::uint8_t(0x80 | ((3 + 4 * 64) % 128))},
        LayoutCase{"Firmware1435", UpdateTarget::Firmware, 1435, 1, 0, 0x82},
        LayoutCase{"Firmware1436", UpdateTarget::Firmware, 1436, 2, 1434, 0x83},
        // The sequence byte wraps past 0xFF to 0x80.
        LayoutCase{"Lan300Packets", UpdateTarget::LanDriver, 300 * 256 - 5, 300, 5, std::uint8_t(0x80 | (300 % 128))},
        LayoutCase{"Firmware200Packets", UpdateTarget::Firmware, 200 * 1435, 200, 0, std::uint8_t(0x80 | (201 % 128))},
        LayoutCase{"Software9Packets", UpdateTarget::SoftwareImage, 9 * 256, 12, 0,
                   std::uint8_t(0x80 | ((3 + 9 * 64) % 128))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, SoftwareImageOf260BytesGroupByGroup) {
  const Built b = buildAll(UpdateTarget::SoftwareImage, fileOf(260));
  ASSERT_EQ(b.commands.size(), 5);
  EXPECT_EQ(std::uint8_t(b.commands[3][0]), 0x84);
  // The first data group has counter 4, so group 63 has 67, which is 0x43, and with the top bit
  // 0xC3.
  EXPECT_EQ(std::uint8_t(b.commands[3][63 * 5]), 0xC3);
  const QByteArray last = b.commands[4];
  EXPECT_EQ(std::uint8_t(last[0]), 0xC4);
  EXPECT_EQ(last.mid(1, 4), fileOf(260).mid(256, 4));
  EXPECT_EQ(std::uint8_t(last[5]), 0xC5);
  EXPECT_EQ(last.mid(6, 4), QByteArray(4, char(0xFF)));
  // This packet begins at counter 68. Group 59 is therefore 127, the highest value, and group 60
  // starts again at 0x80.
  EXPECT_EQ(std::uint8_t(last[59 * 5]), 0xFF);
  EXPECT_EQ(std::uint8_t(last[60 * 5]), 0x80);
  EXPECT_EQ(std::uint8_t(last[63 * 5]), 0x83);
}

// "Bytes sent:" returns with the second software data packet, the second LAN packet and the first
// firmware packet.
TEST(Layout, WhenTheBytesSentLabelReturns) {
  // The index counts all commands: 4 is the second data packet after three name blocks. It is -1
  // when the flag is never set, as with a file of a single LAN packet.
  auto firstShown = [](const Built& b) { return int(b.showBytesSent.indexOf(true)); };
  EXPECT_EQ(firstShown(buildAll(UpdateTarget::SoftwareImage, fileOf(1000))), 4);
  EXPECT_EQ(firstShown(buildAll(UpdateTarget::LanDriver, fileOf(1000))), 1);
  EXPECT_EQ(firstShown(buildAll(UpdateTarget::Firmware, fileOf(3000))), 0);
  EXPECT_EQ(firstShown(buildAll(UpdateTarget::LanDriver, fileOf(256))), -1);
  // Past counter 119 nothing sets it again.
  const Built lan = buildAll(UpdateTarget::LanDriver, fileOf(130 * 256));
  EXPECT_TRUE(lan.showBytesSent[118]);  // counter 119
  EXPECT_FALSE(lan.showBytesSent[119]);
}

// Exactly ten characters are taken, which here cuts off the extension; a shorter name is filled up
// with zero bytes.
TEST(NameHeader, TwoZeroBytesThenTenCharacters) {
  EXPECT_EQ(vkt::nameHeader("VKT_SW0912.KWF"), QByteArray("\0\0VKT_SW0912", 12));
  EXPECT_EQ(vkt::nameHeader("SHORT"), QByteArray("\0\0SHORT\0\0\0\0\0", 12));
}

// The share is rounded down and held at 100: 256 of 1000 is 25.6 and gives 25, 1024 of 1000 would
// be 102. A size of 0 gives 0 instead of a division by zero, and 255 bytes short of the largest
// size is still 99.
TEST(Progress, SharesWithoutOverflow) {
  struct {
    std::int64_t sent, size;
    int percent;
  } cases[] = {
      {0, 1000, 0},
      {256, 1000, 25},
      {1024, 1000, 100},  // the last packet overshoots
      {0, 0, 0},
      {45'000'000, 90'000'000, 50},  // 100 x sent exceeds 32 bits
      {4'294'967'295LL, 4'294'967'295LL, 100},
      {4'294'967'040LL, 4'294'967'295LL, 99},
  };
  for (const auto& c : cases) EXPECT_EQ(vkt::progressPercent(c.sent, c.size), c.percent) << c.sent << "/" << c.size;
}

TEST(Refusal, FixedMessagesAndTheDriverFallback) {
  const QStringList expected = {
      QStringLiteral("NACK_TX_Port: Data can not be sent to external task!"),
      QStringLiteral("NACK_TX_Queue: Data can not be sent to external task!"),
      QStringLiteral("NACK_TX_Memory: Data can not be sent to external task!"),
      QStringLiteral("NACK_RX_Queue: Configuration can not be saved!"),
      QStringLiteral("NACK_RX_Time: Timeout at transfer!"),
      QStringLiteral("NACK_RX_Data: Data failure at transfer!"),
  };
  for (int code = 1; code <= 6; ++code) {
    EXPECT_EQ(vkt::refusalMessage(code), expected[code - 1]);
    EXPECT_EQ(vkt::refusalOrDriverMessage(code), expected[code - 1]);
  }
  // 0 and 7 lie just outside the known codes. An empty text tells the caller that the code is
  // unknown; the second function puts the driver text in its place.
  for (int code : {0, 7, 90, -1}) {
    EXPECT_TRUE(vkt::refusalMessage(code).isEmpty());
    EXPECT_EQ(vkt::refusalOrDriverMessage(code), QStringLiteral("Exception caused by device driver!"));
  }
}
