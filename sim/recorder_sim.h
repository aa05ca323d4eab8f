#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <functional>
#include <memory>

namespace vktsim {

class SimDevice;

// One recording in the emulated receiver. Its blocks are made on demand, in order, so a recording
// of any length costs no memory.
struct SimRecording {
  QByteArray entry;         // the list entry text as sent (at most 28 bytes)
  std::uint8_t flags = 0;   // format byte of the recording header
  std::uint32_t pages = 0;  // recordingPages of the header; the blocks sent are pages / 16 rounded up
  // Returns a maker of the 4096-byte blocks, called with 0, 1, 2, ... for one download.
  std::function<std::function<QByteArray(std::uint32_t)>()> blocks;
};

// Faults of the recorder exchanges, on request (-1: off). Block numbers count from 0.
struct RecorderFaults {
  int noSuchFileRow = -1;         // the download of this row is answered with 6
  int readErrorAtBlock = -1;      // word 4 goes out in place of this block; the download stops
  int outOfSequenceAtBlock = -1;  // this block carries the position of the next one
  int silentAtBlock = -1;         // from this block on nothing is sent
  int silentAtEntry = -1;         // this list entry (and everything after it) is not sent
  bool endlessList = false;       // after the last entry, more entries for every continue byte, without end
  std::int64_t extraBlocks = 0;   // blocks sent beyond what the header announces; -1: without end
  // Upload: reply k (0 = the reply to the request, then one per 4 blocks) is this word instead of 0;
  // -1 as word: no reply at all, and the receiver goes on waiting for the rest of the file.
  int uploadReplyIndex = -1;
  std::int64_t uploadReplyWord = 0;
};

// What the emulated receiver took from the last upload.
struct UploadLog {
  int requests = 0;
  std::uint32_t size = 0;
  QByteArray data;               // the file bytes, groups of four turned back, cut to the size
  QList<std::uint32_t> offsets;  // offset of every block, in order
  QByteArray lastBlock;          // the last 260-byte block as received
  int replies = 0;               // replies sent
};

struct RecorderSim {
  QList<SimRecording> recordings;  // the demo set unless replaced
  RecorderFaults faults;
  std::uint32_t listEndWord = 6;  // sent in place of an entry after the last one
  UploadLog upload;
  int listRequests = 0;
  int downloadRequests = 0;
  int continueBytes = 0;         // taken during lists and downloads
  std::uint32_t blocksSent = 0;  // by the last download

  // The running exchange.
  enum class Mode { Idle, List, Download } mode = Mode::Idle;
  int nextEntry = 0;
  int current = -1;  // row being downloaded
  std::uint32_t nextBlock = 0;
  std::uint32_t totalBlocks = 0;
  std::function<QByteArray(std::uint32_t)> maker;
  std::uint32_t uploadBlocksLeft = 0;
};

// The demo set: audio at every rate code in each of the three sub-block layouts, a screen, a text
// and a raw-word recording. Audio is the demo baseband (DemoIqSignal) encoded block by block.
QList<SimRecording> demoRecordings();

// Building blocks for tests and benchmarks.
// Audio of `blockCount` blocks of the demo baseband at this format byte.
SimRecording audioRecording(const QByteArray& entry, std::uint8_t flags, std::uint32_t blockCount);
// `blockCount` blocks of a fixed pattern (raw copy, or format 111 with flags 0xE0).
SimRecording patternRecording(const QByteArray& entry, std::uint8_t flags, std::uint32_t blockCount);
// The demo screen, 8 columns a block, 100 blocks.
SimRecording screenRecording(const QByteArray& entry, std::uint8_t flags = 0x24);
// A text in format 111: the download with decoding on gives the text back (padded with blanks).
SimRecording textRecording(const QByteArray& entry, const QByteArray& text);
// The pixel bytes of the demo screen and of the text the demo set uses.
QByteArray demoRecordingScreen();
QByteArray demoRecordingText();

// Block records as the receiver sends them.
QByteArray listEntryRecord(const QByteArray& text);
QByteArray recordingHeaderRecord(std::uint8_t flags, std::uint32_t pages);
QByteArray recordingBlockRecord(std::uint16_t position, const QByteArray& data);

void installRecorder(SimDevice& device, RecorderSim& state);

}  // namespace vktsim
