#include "signal/wavfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QtEndian>
#include <limits>

namespace vkt {

namespace {
class WavFile {
  Q_DECLARE_TR_FUNCTIONS(WavFile)
};

std::uint32_t le32(const char* p) { return qFromLittleEndian<std::uint32_t>(p); }
std::uint16_t le16(const char* p) { return qFromLittleEndian<std::uint16_t>(p); }
std::uint64_t le64(const char* p) { return qFromLittleEndian<std::uint64_t>(p); }

// Lets the caller give up in one statement; with a null `error` the reason is dropped.
std::optional<WavInfo> failed(QString* error, const QString& why) {
  if (error) *error = why;
  return std::nullopt;
}

// The PCM subformat of WAVE_FORMAT_EXTENSIBLE: 00000001-0000-0010-8000-00aa00389b71.
constexpr char kPcmGuid[16] = {0x01,       0x00, 0x00, 0x00,       0x00, 0x00, 0x10,       0x00,
                               char(0x80), 0x00, 0x00, char(0xAA), 0x00, 0x38, char(0x9B), 0x71};

}  // namespace

std::optional<WavInfo> readWavInfo(QIODevice& in, QString* error) {
  if (!in.seek(0)) return failed(error, WavFile::tr("cannot read the file"));
  char head[12];
  if (in.read(head, 12) != 12) return failed(error, WavFile::tr("too short for a WAV file"));
  WavInfo info;
  const QByteArray magic(head, 4);
  if (magic == "RF64") {
    info.rf64 = true;
  } else if (magic != "RIFF") {
    return failed(error, WavFile::tr("not a WAV file"));
  }
  if (QByteArray(head + 8, 4) != "WAVE") return failed(error, WavFile::tr("not a WAV file"));

  const qint64 fileSize = in.size();
  std::optional<std::uint64_t> ds64Data;
  bool haveFormat = false;
  qint64 at = 12;
  while (at + 8 <= fileSize) {
    char ch[8];
    if (!in.seek(at) || in.read(ch, 8) != 8) break;
    const QByteArray id(ch, 4);
    const std::uint64_t size = le32(ch + 4);
    const qint64 body = at + 8;
    if (id == "ds64" && size >= 24) {
      char d[24];
      if (in.read(d, 24) != 24) return failed(error, WavFile::tr("truncated ds64 chunk"));
      ds64Data = le64(d + 8);
    } else if (id == "fmt ") {
      if (size < 16) return failed(error, WavFile::tr("truncated format chunk"));
      char f[40] = {};
      const qint64 want = qint64(std::min<std::uint64_t>(size, sizeof f));
      if (in.read(f, want) != want) return failed(error, WavFile::tr("truncated format chunk"));
      const std::uint16_t tag = le16(f);
      const bool pcm = tag == 1 || (tag == 0xFFFE && size >= 40 && std::equal(f + 24, f + 40, kPcmGuid));
      if (!pcm) return failed(error, WavFile::tr("not PCM audio (format %1)").arg(tag));
      info.channels = le16(f + 2);
      info.sampleRate = le32(f + 4);
      info.bitsPerSample = le16(f + 14);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return failed(error, WavFile::tr("sample data before the format chunk"));
      info.dataOffset = body;
      std::uint64_t bytes = size;
      bool open = false;
      if (info.rf64 && size == 0xFFFFFFFFu && ds64Data) {
        bytes = *ds64Data;
      } else if (size == 0xFFFFFFFFu) {
        // No 32-bit size can say more: the samples run to the end of the file.
        open = true;
      }
      const std::uint64_t present = std::uint64_t(std::max<qint64>(0, fileSize - body));
      // A size never filled in: the samples that follow are the recording.
      if (size == 0 && !info.rf64 && present > 0) open = info.zeroSize = true;
      if (info.channels != 2)
        return failed(error, WavFile::tr("%1 channels; the recordings have 2 (I and Q)").arg(info.channels));
      if (info.bitsPerSample != 16 && info.bitsPerSample != 24 && info.bitsPerSample != 32)
        return failed(error, WavFile::tr("%1-bit samples; 16, 24 or 32 expected").arg(info.bitsPerSample));
      if (info.sampleRate == 0) return failed(error, WavFile::tr("sample rate 0"));
      const auto frameBytes = std::uint64_t(info.frameBytes());
      if (!open) info.promisedFrames = qint64(std::min<std::uint64_t>(bytes / frameBytes, std::uint64_t(std::numeric_limits<qint64>::max())));
      // A header that claims more than the file holds (a copy cut short) gives what there is.
      bytes = open ? present : std::min(bytes, present);
      info.dataBytes = qint64(bytes / frameBytes * frameBytes);
      if (!in.seek(body)) return failed(error, WavFile::tr("cannot read the file"));
      return info;
    }
    // Chunks are padded to an even size.
    at = body + qint64(size) + qint64(size & 1);
  }
  return failed(error, haveFormat ? WavFile::tr("no sample data") : WavFile::tr("no format chunk"));
}

QString truncationWarning(const QString& path, const WavInfo& wav) {
  if (wav.zeroSize)
    return WavFile::tr(
               "%1: its header gives a data size of 0 (a copy whose header was never finished); the %2 "
               "frames that follow it are used")
        .arg(path)
        .arg(wav.frames());
  if (!wav.truncated()) return {};
  return WavFile::tr("%1 is cut short: its header promises %2 frames, the file holds %3; only those are used")
      .arg(path)
      .arg(wav.promisedFrames)
      .arg(wav.frames());
}

RecordingName parseRecordingName(const QString& path) {
  RecordingName r;
  const QString name = QFileInfo(path).completeBaseName();
  static const QRegularExpression rate(QStringLiteral("_(\\d{1,9})Spls(?:_|$)"));
  static const QRegularExpression freq(QStringLiteral("_(\\d{1,15})Hz$"));
  if (const auto m = rate.match(name); m.hasMatch()) {
    const qulonglong v = m.captured(1).toULongLong();
    // Nine digits at most fit into 32 bits, so in effect this drops a rate of 0.
    if (v > 0 && v <= 0xFFFFFFFFull) r.sampleRate = std::uint32_t(v);
  }
  if (const auto m = freq.match(name); m.hasMatch()) r.centreHz = m.captured(1).toLongLong();
  return r;
}

}  // namespace vkt
