#pragma once

// Reading back the decoded recordings: the WAV header (plain RIFF or RF64, as writeWavHeader makes
// them, and other PCM files of the same shape), and what a download's file name says about the
// recording.

#include <QString>
#include <cstdint>
#include <optional>

class QIODevice;

namespace vkt {

// A two-channel PCM WAV file: where its samples are and what they are.
struct WavInfo {
  std::uint32_t sampleRate = 0;
  int bitsPerSample = 0;  // 16, 24 or 32
  int channels = 0;       // always 2: the recordings' in-phase and quadrature parts
  qint64 dataOffset = 0;  // of the first sample frame
  qint64 dataBytes = 0;   // whole frames only, as far as the file holds them
  bool rf64 = false;
  // Frames the header promises; -1 where it leaves the length open (a 32-bit size of 0xFFFFFFFF: up
  // to the end of the file).
  qint64 promisedFrames = -1;
  // The header gives a data size of 0, as the receiver's own header does until a copy is finished:
  // the samples are read to the end of the file, with a warning.
  bool zeroSize = false;

  int bytesPerSample() const { return bitsPerSample / 8; }
  int frameBytes() const { return 2 * bytesPerSample(); }
  qint64 frames() const { return frameBytes() ? dataBytes / frameBytes() : 0; }
  // The header promises more than the file holds (a copy that was cut short).
  bool truncated() const { return promisedFrames > frames(); }
};

// What to say about a WAV whose header does not match its samples (empty for a whole one): the frames
// promised and present, or the data size of 0 that was read past.
QString truncationWarning(const QString& path, const WavInfo& wav);

// Reads the header from the start of `in` and leaves the device at the first sample. A data size
// the file cannot hold (a download that never finished, a 32-bit size at its 4 GiB limit) is cut to
// what the file holds. Nullopt with a reason in `error` for anything but 2-channel PCM of 16, 24 or
// 32 bits.
std::optional<WavInfo> readWavInfo(QIODevice& in, QString* error);

// What a download's file name says: "File3_40960Spls_7055000Hz.WAV" is a recording at 40960 samples
// per second around 7,055,000 Hz. Either may be missing (other type codes name no rate; an entry
// without a frequency leaves "Hz" alone).
struct RecordingName {
  std::optional<std::uint32_t> sampleRate;
  std::optional<std::int64_t> centreHz;
};
RecordingName parseRecordingName(const QString& path);

}  // namespace vkt
