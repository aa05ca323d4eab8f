/*
 * Plays the receiver's recorder: it lists recordings, sends them in blocks and logs uploads. One
 * command handler picks list, download or upload by the second byte; the continue byte then moves
 * a list or download on, and the mode in RecorderSim says which. A download draws its data from a
 * generator that the recording makes anew for it. An upload instead takes over the input through
 * setExclusive until the announced blocks are in or a fault word ends it. The fault fields change
 * single steps of these exchanges.
 */
#include "recorder_sim.h"

#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "encoder.h"
#include "link/framing.h"
#include "simdevice.h"

namespace vktsim {

namespace {

constexpr int kBlockBytes = 4096;
constexpr int kBlocksPerContinue = 16;
constexpr int kUploadBlock = 260;

// In 64 bits: a header may claim up to 2^32 - 1 pages.
std::uint32_t blocksFor(std::uint32_t pages) { return std::uint32_t((std::uint64_t(pages) + 15) / 16); }

}  // namespace

QByteArray listEntryRecord(const QByteArray& text) {
  QByteArray r;
  vkt::appendLe32(r, 0x010D);
  r.append(text.left(28));
  r.append(32 - r.size(), '\0');
  return r;
}

QByteArray recordingHeaderRecord(std::uint8_t flags, std::uint32_t pages) {
  QByteArray r;
  vkt::appendLe16(r, 0x020D);
  r.append('\0');
  r.append(char(flags));
  vkt::appendLe32(r, pages);
  return r;
}

// The length is 4100 bytes even for short or empty data, as zeros fill the rest; screen and text
// blocks asked for past the end of the recording rely on it.
QByteArray recordingBlockRecord(std::uint16_t position, const QByteArray& data) {
  QByteArray r;
  r.reserve(4 + kBlockBytes);
  vkt::appendLe16(r, 0x030D);
  vkt::appendLe16(r, position);
  r.append(data.left(kBlockBytes));
  r.append(4 + kBlockBytes - r.size(), '\0');
  return r;
}

SimRecording audioRecording(const QByteArray& entry, std::uint8_t flags, std::uint32_t blockCount) {
  SimRecording rec{entry, flags, blockCount * 16, {}};
  // Signal and encoder are created per call of blocks, so a new download starts from the
  // beginning. The returned function shares them among its copies and ignores the block number: it
  // can be read forwards only.
  rec.blocks = [flags] {
    auto signal = std::make_shared<DemoIqSignal>(flags);
    auto encoder = std::make_shared<AudioEncoder>(flags);
    return std::function<QByteArray(std::uint32_t)>([=](std::uint32_t) {
      // out refers to the encoder's own buffer, which add fills. What exceeds 4096 bytes stays
      // there and opens the next block; dropping it would break the stream.
      QByteArray& out = encoder->blocks();
      while (out.size() < kBlockBytes) encoder->add(signal->next());
      const QByteArray block = out.left(kBlockBytes);
      out.remove(0, kBlockBytes);
      return block;
    });
  };
  return rec;
}

SimRecording patternRecording(const QByteArray& entry, std::uint8_t flags, std::uint32_t blockCount) {
  SimRecording rec{entry, flags, blockCount * 16, {}};
  rec.blocks = [] {
    QByteArray pattern(kBlockBytes, '\0');
    for (int k = 0; k < kBlockBytes; ++k) pattern[k] = char((k * 7 + 3) & 0xFF);
    // Depends on the index alone, so blocks may be asked for in any order. The index sits in the
    // first three bytes, low byte first: block 258 starts with 2, 1, 0.
    return std::function<QByteArray(std::uint32_t)>([pattern](std::uint32_t i) {
      QByteArray b = pattern;
      b[0] = char(i & 0xFF);  // every block differs
      b[1] = char((i >> 8) & 0xFF);
      b[2] = char((i >> 16) & 0xFF);
      return b;
    });
  };
  return rec;
}

QByteArray demoRecordingScreen() {
  constexpr int w = 800, h = 480;
  QByteArray s(w * h, '\0');
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Eight colour bars, darker towards the bottom, with a white frame.
      const int bar = x / 100;
      const int level = 7 - y / 60;
      // The pixel has fields of three, three and two bits, so the last takes level >> 1 to fit.
      // Bar 7 at level 7 gives 0xE0 | 0x1C | 0x03 = 0xFF.
      std::uint8_t b =
          std::uint8_t(((bar & 4) ? level << 5 : 0) | ((bar & 2) ? level << 2 : 0) | ((bar & 1) ? level >> 1 : 0));
      if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) b = 0xFF;
      s[y * w + x] = char(b);
    }
  return s;
}

SimRecording screenRecording(const QByteArray& entry, std::uint8_t flags) {
  const QByteArray screen = demoRecordingScreen();
  const QByteArray all = encodeScreen(
      std::span(reinterpret_cast<const std::uint8_t*>(screen.constData()), std::size_t(screen.size())), 800, flags);
  SimRecording rec{entry, flags, std::uint32_t(all.size() / kBlockBytes) * 16, {}};
  rec.blocks = [all] {
    return std::function<QByteArray(std::uint32_t)>(
        [all](std::uint32_t i) { return all.mid(qsizetype(i) * kBlockBytes, kBlockBytes); });
  };
  return rec;
}

QByteArray demoRecordingText() {
  return QByteArrayLiteral(
      "Recorder log\r\n"
      "145.500 MHz  NFM  S7  squelch open 00:00:12\r\n"
      "433.920 MHz  AM   S3  squelch open 00:00:04\r\n");
}

SimRecording textRecording(const QByteArray& entry, const QByteArray& text) {
  QByteArray padded = text;
  // The outer remainder keeps a full block from gaining another: 100 bytes get 3996 blanks, 4096
  // get none. Padding comes before the word reversal, which thus works on whole words.
  padded.append((kBlockBytes - padded.size() % kBlockBytes) % kBlockBytes, ' ');
  const QByteArray all = reverseWords(padded);
  SimRecording rec{entry, 0xE0, std::uint32_t(all.size() / kBlockBytes) * 16, {}};
  rec.blocks = [all] {
    return std::function<QByteArray(std::uint32_t)>(
        [all](std::uint32_t i) { return all.mid(qsizetype(i) * kBlockBytes, kBlockBytes); });
  };
  return rec;
}

QList<SimRecording> demoRecordings() {
  QList<SimRecording> list;
  // Rate codes 0..3 name themselves A, B1, B2, B3; layouts: one sub-block, two halves, 16 short ones.
  const char* codes[4] = {"A ", "B1", "B2", "B3"};
  const char* freqs[4] = {"145,500,000", "7,055,000", "28,450,000", "433,920,000"};
  // The rate code goes into the top two bits above the layout: rate 2 with layout 0x04 gives flags
  // 0x84.
  const std::uint8_t layouts[3] = {0x00, 0x01, 0x04};
  int n = 0;
  for (int rate = 0; rate < 4; ++rate)
    for (std::uint8_t layout : layouts) {
      ++n;
      // Number, blank, type code, eight characters of time, the frequency: at most 28 characters.
      const QByteArray entry = QStringLiteral("%1 %2 0:12:%3 %4")
                                   .arg(n, 5, 10, QLatin1Char('0'))
                                   .arg(QLatin1String(codes[rate]))
                                   .arg(n, 2, 10, QLatin1Char('0'))
                                   .arg(QLatin1String(freqs[rate]))
                                   .toLatin1();
      // The first one spans several continue bytes.
      list.append(audioRecording(entry, std::uint8_t(rate << 6 | layout), n == 1 ? 40 : 2 + std::uint32_t(n % 3)));
    }
  list.append(screenRecording("0013 S  0:12:13"));
  list.append(textRecording("00014 T  0:12:14", demoRecordingText()));
  list.append(patternRecording("00015 R  0:12:15   1,000", 0xE0, 3));
  return list;
}

namespace {

void sendEntry(SimDevice& d, RecorderSim& st) {
  // Tested before the end of the list, so with 15 recordings silentAtEntry = 15 withholds the end
  // word. A negative value turns the fault off. Idle mode makes later continue bytes go
  // unanswered.
  if (st.faults.silentAtEntry >= 0 && st.nextEntry >= st.faults.silentAtEntry) {
    st.mode = RecorderSim::Mode::Idle;
    return;
  }
  if (st.nextEntry < st.recordings.size()) {
    d.sendPayload(listEntryRecord(st.recordings.at(st.nextEntry).entry));
  } else if (st.faults.endlessList) {
    d.sendPayload(listEntryRecord(QByteArray::number(st.nextEntry).rightJustified(5, '0') + " A  0:00:00 1,000"));
  } else {
    st.mode = RecorderSim::Mode::Idle;
    d.sendPayload(wordRecord(st.listEndWord));
  }
}

void sendBlocks(SimDevice& d, RecorderSim& st) {
  for (int k = 0; k < kBlocksPerContinue && st.nextBlock < st.totalBlocks; ++k) {
    const std::uint32_t i = st.nextBlock++;
    if (st.faults.silentAtBlock >= 0 && i >= std::uint32_t(st.faults.silentAtBlock)) {
      st.mode = RecorderSim::Mode::Idle;
      return;
    }
    if (st.faults.readErrorAtBlock >= 0 && i == std::uint32_t(st.faults.readErrorAtBlock)) {
      st.mode = RecorderSim::Mode::Idle;
      d.sendPayload(wordRecord(4));
      return;
    }
    std::uint32_t position = i * 16;
    // Shifts the one block: with the fault at block 5 it claims 96 instead of 80, and block 6 then
    // claims 96 as well.
    if (st.faults.outOfSequenceAtBlock >= 0 && i == std::uint32_t(st.faults.outOfSequenceAtBlock)) position += 16;
    // The position has 16 bits and wraps: block 4096 is sent as 0 again.
    d.sendPayload(recordingBlockRecord(std::uint16_t(position & 0xFFFF), st.maker(i)));
    ++st.blocksSent;
  }
  // Idle as soon as the last block is out, so a surplus continue byte gets no answer. A recording
  // of 40 blocks takes three of them: 16, 16 and 8.
  if (st.nextBlock >= st.totalBlocks) st.mode = RecorderSim::Mode::Idle;
}

// The continue byte: the next entry of a list, or the next 16 blocks of a download.
void takeContinueByte(SimDevice& d, RecorderSim& st) {
  if (st.mode == RecorderSim::Mode::List) {
    ++st.continueBytes;
    ++st.nextEntry;
    sendEntry(d, st);
  } else if (st.mode == RecorderSim::Mode::Download) {
    ++st.continueBytes;
    sendBlocks(d, st);
  }
}

void uploadReply(SimDevice& d, RecorderSim& st) {
  // Reply 0 answers the upload request itself; those to the block groups count from 1.
  const int index = st.upload.replies++;
  if (index == st.faults.uploadReplyIndex) {
    // A reply withheld leaves the receiver inside the upload: it still takes every byte that follows as
    // block data, until the announced blocks are all there or the connection ends. A word it sends ends it.
    if (st.faults.uploadReplyWord < 0) return;
    d.sendPayload(wordRecord(std::uint32_t(st.faults.uploadReplyWord)));
    st.uploadBlocksLeft = 0;
    d.setExclusive(std::nullopt);
    return;
  }
  d.sendPayload(wordRecord(0));
}

void takeUploadBlock(SimDevice& d, RecorderSim& st, const QByteArray& block) {
  UploadLog& log = st.upload;
  const std::uint32_t offset = qFromLittleEndian<quint32>(block.constData());
  log.offsets.append(offset);
  log.lastBlock = block;
  char words[vkt::kUploadBlockData];
  vkt::copyWordsReversed(block.constData() + 4, sizeof words, words);
  // Signed 64-bit, so an offset beyond the buffer goes negative and clamps to 0 instead of
  // wrapping. With 100 bytes left of the buffer, 100 are copied and the rest of the block is
  // dropped.
  const qint64 count = std::clamp<qint64>(log.data.size() - qint64(offset), 0, sizeof words);
  if (count > 0) std::memcpy(log.data.data() + offset, words, std::size_t(count));
  // Counts arrivals, not offsets: a block sent twice uses up two of the announced ones.
  --st.uploadBlocksLeft;
  if (st.uploadBlocksLeft == 0) d.setExclusive(std::nullopt);
  // The receiver answers every fourth block.
  if ((offset + vkt::kUploadBlockData) % vkt::kUploadGroupBytes == 0) uploadReply(d, st);
}

}  // namespace

void installRecorder(SimDevice& d, RecorderSim& st) {
  st.recordings = demoRecordings();
  d.setHandler(vkt::cmd::kContinue,
               {[](const QByteArray&) { return 1; }, [&d, &st](const QByteArray&) { takeContinueByte(d, st); }});
  SimDevice::CommandHandler h;
  h.length = [](const QByteArray& b) {
    if (b.size() < 2) return 0;
    switch (b.at(1)) {
      case vkt::cmd::kRecorderDownload:
        return 3;
      case vkt::cmd::kRecorderUpload:
        return 6;
      default:
        return 2;
    }
  };
  h.handle = [&d, &st](const QByteArray& cmd) {
    switch (cmd.at(1)) {
      case vkt::cmd::kRecorderList:
        ++st.listRequests;
        st.mode = RecorderSim::Mode::List;
        st.nextEntry = 0;
        sendEntry(d, st);
        break;
      case vkt::cmd::kRecorderDownload: {
        ++st.downloadRequests;
        const int row = std::uint8_t(cmd.at(2));
        // Set before the row is checked, so a refused request also ends a transfer that was under
        // way.
        st.mode = RecorderSim::Mode::Idle;
        st.blocksSent = 0;
        if (row >= st.recordings.size() || row == st.faults.noSuchFileRow) {
          d.sendPayload(wordRecord(vkt::reply::kNoRecording));
          break;
        }
        const SimRecording& rec = st.recordings.at(row);
        st.current = row;
        st.nextBlock = 0;
        // A negative extraBlocks makes the download practically endless; otherwise the sum is
        // taken in 64 bits and capped, while the header still states the recording's own pages.
        st.totalBlocks = st.faults.extraBlocks < 0
                             ? UINT32_MAX
                             : std::uint32_t(std::min<std::uint64_t>(
                                   blocksFor(rec.pages) + std::uint64_t(st.faults.extraBlocks), UINT32_MAX));
        st.maker = rec.blocks ? rec.blocks() : nullptr;
        st.mode = RecorderSim::Mode::Download;
        // Just the header goes out here; the first blocks wait for a continue byte.
        d.sendPayload(recordingHeaderRecord(rec.flags, rec.pages));
        break;
      }
      case vkt::cmd::kRecorderUpload: {
        UploadLog& log = st.upload;
        ++log.requests;
        log.size = qFromLittleEndian<quint32>(cmd.constData() + 2);
        // The buffer is capped at 64 MiB, as the announced size can be up to 4 GiB; log.size keeps
        // the full number.
        log.data = QByteArray(qsizetype(std::min<std::uint32_t>(log.size, 64u << 20)), '\0');
        log.offsets.clear();
        log.lastBlock.clear();
        log.replies = 0;
        st.uploadBlocksLeft = (log.size + vkt::kUploadBlockData - 1) / vkt::kUploadBlockData;
        if (st.uploadBlocksLeft > 0) {
          // Upload blocks carry no command code.
          SimDevice::CommandHandler b;
          b.length = [](const QByteArray&) { return kUploadBlock; };
          b.handle = [&d, &st](const QByteArray& block) { takeUploadBlock(d, st, block); };
          d.setExclusive(std::move(b));
        }
        // Has to follow setExclusive: the client may send blocks once it has the reply, and a
        // fault word at index 0 lifts the exclusive handler, which a later call would put back. An
        // upload of size 0 gets the reply alone.
        uploadReply(d, st);
        break;
      }
      default:
        d.sendPayload(wordRecord(vkt::reply::kNoRecording));
        break;
    }
  };
  d.setHandler(vkt::cmd::kRecorder, std::move(h));
}

}  // namespace vktsim
