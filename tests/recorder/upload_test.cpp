#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "recorder/recorder.h"
#include "recorder/recorderupload.h"
#include "scripted_prompter.h"

using namespace vkt;

namespace {

QByteArray fileBytes(int size) {
  QByteArray b(size, '\0');
  for (int i = 0; i < size; ++i) b[i] = char((i * 13 + 7) & 0xFF);
  return b;
}

struct ProgressView : UploadView {
  QList<int> progress;
  bool enabled = true;
  void setUploadProgress(int p) override { progress << p; }
  void setUploadControlsEnabled(bool e) override { enabled = e; }
};

// The upload runs on the Recorder page: its replies come through the Recorder dispatch.
struct UploadFixture : vkttest::Connected {
  RecorderView noView;
  Recorder recorder{*session, noView};
  ProgressView view;
  // The upload as a front end runs it: the result's box after the call.
  vkt::Result closed(vkt::Result r) {
    vkt::showResult(prompter, r);
    return r;
  }
  QTemporaryDir dir;

  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  }
  vktsim::UploadLog log() {
    vktsim::UploadLog l;
    sim.withDevice([&](vktsim::SimDevice& d) { l = d.recorder.upload; });
    return l;
  }
};

}  // namespace

TEST(UploadPackets, RequestAndBlockLayout) {
  EXPECT_EQ(uploadRequest(2000), QByteArray("\x0D\x03\xD0\x07\x00\x00", 6));
  const QByteArray file = QByteArray::fromHex("1122334455667788");
  QByteArray expected = QByteArray::fromHex(
      "00000000"
      "4433221188776655");
  expected.append(248, char(0xFF));
  EXPECT_EQ(uploadBlock(file, 0), expected);
  // A last block with 10 file bytes: the groups reversed, the rest 0xFF.
  const QByteArray tail = QByteArray::fromHex("d0d1d2d3d4d5d6d7d8d9");
  QByteArray last = QByteArray(256, '\0') + tail;
  QByteArray want = QByteArray::fromHex(
      "00010000"
      "d3d2d1d0d7d6d5d4ffffd9d8");
  want.append(244, char(0xFF));
  EXPECT_EQ(uploadBlock(last, 256), want);
}

struct FlowCase {
  int size;
  int blocks;
  int replies;  // replies awaited: the request's, then one per four blocks that start a new group
  int lastProgress;
};

class UploadFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(UploadFlow, BlocksRepliesAndSuccess) {
  const FlowCase c = GetParam();
  UploadFixture f;
  const QByteArray data = fileBytes(c.size);
  const QString path = f.writeFile(QStringLiteral("DATA.HEX"), data);
  EXPECT_TRUE(f.closed(uploadFile(*f.session, path, f.view)).ok());
  EXPECT_EQ(f.prompter.shown, QStringList{QStringLiteral("File transfer finished successfully!")});
  // The last blocks need not be answered before success: let them reach the receiver.
  vkttest::spinUntil([&] { return f.log().offsets.size() == c.blocks; }, 2000);
  const auto log = f.log();
  EXPECT_EQ(log.size, std::uint32_t(c.size));
  EXPECT_EQ(log.data, data);
  ASSERT_EQ(log.offsets.size(), c.blocks);
  for (int i = 0; i < c.blocks; ++i) EXPECT_EQ(log.offsets.at(i), std::uint32_t(i * 256));
  EXPECT_EQ(log.replies, c.replies);
  EXPECT_EQ(f.view.progress.first(), 0);
  EXPECT_EQ(f.view.progress.last(), c.lastProgress);
  EXPECT_TRUE(f.view.enabled);
  EXPECT_FALSE(f.session->awaitingReply());
}

INSTANTIATE_TEST_SUITE_P(Files, UploadFlow,
                         ::testing::Values(FlowCase{2000, 8, 3, 89}, FlowCase{700, 3, 1, 73}, FlowCase{1024, 4, 2, 75},
                                           FlowCase{5000, 20, 6, 97}));

// An empty file would be reported as a success that put nothing on the receiver: it is refused unsent.
TEST(UploadFlow, EmptyFileIsRefusedUnsent) {
  UploadFixture f;
  const Result r = f.closed(uploadFile(*f.session, f.writeFile(QStringLiteral("EMPTY.HEX"), {}), f.view));
  EXPECT_EQ(r.outcome, Outcome::InputError);
  EXPECT_EQ(f.prompter.shown, QStringList{QStringLiteral("EMPTY.HEX is empty: there is nothing to upload.")});
  EXPECT_EQ(f.log().requests, 0);
}

struct RefusalCase {
  int replyIndex;
  std::int64_t word;
  const char* message;
};

class UploadRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(UploadRefusal, EndsWithTheReceiversWord) {
  // Only a missing reply waits out the reply timer.
  vkttest::ScopedTimeScale fast(GetParam().word < 0 ? vkttest::kTimeoutScale : 1.0);
  UploadFixture f;
  f.sim.withDevice([&](vktsim::SimDevice& d) {
    d.recorder.faults.uploadReplyIndex = GetParam().replyIndex;
    d.recorder.faults.uploadReplyWord = GetParam().word;
  });
  const QString path = f.writeFile(QStringLiteral("DATA.HEX"), fileBytes(3000));
  EXPECT_FALSE(f.closed(uploadFile(*f.session, path, f.view)).ok());
  EXPECT_EQ(f.prompter.shown.last(), QLatin1String(GetParam().message));
  EXPECT_EQ(f.log().offsets.size(), 4 * GetParam().replyIndex);  // nothing after the refusal
  EXPECT_TRUE(f.view.enabled);
  // A receiver that went silent still waits for the rest of the file and would take the next commands for
  // it: the upload ends with a new connection. A word from the receiver ended the upload on its side.
  const int connections = GetParam().word < 0 ? 2 : 1;
  EXPECT_TRUE(vkttest::spinUntil([&] { return f.sim.connectionCount() == connections; }));
  EXPECT_TRUE(f.session->wlan());
  EXPECT_TRUE(f.recorder.loadList().ok());
}

INSTANTIATE_TEST_SUITE_P(Words, UploadRefusal,
                         ::testing::Values(RefusalCase{0, 3, "NACK_TX_Memory: Data can not be sent to external task!"},
                                           RefusalCase{1, 6, "NACK_RX_Data: Data failure at transfer!"},
                                           RefusalCase{1, 85, "File cannot be loaded into VKT!"},
                                           RefusalCase{2, -1, "NACK_RX_Time: Timeout at transfer!"}));

TEST(UploadChecks, RefusedBeforeAnythingIsSent) {
  UploadFixture f;
  const QString lower = f.writeFile(QStringLiteral("data.hex"), fileBytes(10));
  EXPECT_FALSE(f.closed(uploadFile(*f.session, lower, f.view)).ok());  // the extension is case-sensitive
  EXPECT_FALSE(f.closed(uploadFile(*f.session, QString(), f.view)).ok());
  const QString good = f.writeFile(QStringLiteral("DATA.HEX"), fileBytes(10));
  f.session->setWlan(false);
  EXPECT_FALSE(f.closed(uploadFile(*f.session, good, f.view)).ok());
  EXPECT_EQ(f.prompter.shown, QStringList(3, QStringLiteral("No connection or file available!")));
  EXPECT_TRUE(f.sim.commands().isEmpty());
}
