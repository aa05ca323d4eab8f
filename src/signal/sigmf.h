#pragma once

// SigMF recordings of the decoded WAV files, for SDR software: NAME.sigmf-data holds the samples as
// complex 32-bit integers (ci32_le: in-phase then quadrature, the WAV's left and right sample of each
// frame), NAME.sigmf-meta describes them (JSON). The data is converted in pieces straight from the WAV
// to the disk, so any length (RF64 included) takes the same little memory.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "common/outcome.h"
#include "signal/wavfile.h"

namespace vkt {

inline constexpr char kSigmfVersion[] = "1.2.0";
inline constexpr char kSigmfDatatype[] = "ci32_le";
inline constexpr char kSigmfHardware[] = "VKT3x receiver";

// What the meta file says beyond the WAV header and the file name.
struct SigmfInfo {
  QString description;  // the recording's list entry, when known
  QString recorder;     // the program and its version; empty: vktlink and this build's version
};

// The two file names beside a WAV: its path without the extension, plus .sigmf-data / .sigmf-meta.
QString sigmfDataPath(const QString& wavPath);
QString sigmfMetaPath(const QString& wavPath);

// Whether a download saved the path as a decoded WAV (the others get no SigMF recording).
bool isWavPath(const QString& path);

// The meta file's JSON for a WAV with this header and name.
QByteArray sigmfMeta(const WavInfo& wav, const RecordingName& name, const SigmfInfo& info);

// Samples as ci32_le: every sample a signed 32-bit little-endian value, 16- and 24-bit ones shifted
// up so that full scale stays full scale. `in` holds `frames` WAV frames of `bytesPerSample` bytes
// per sample; `out` gets 8 bytes per frame.
void toCi32(const std::uint8_t* in, std::size_t frames, int bytesPerSample, std::uint8_t* out);

// Writes the pair beside `wavPath`, replacing an earlier one. `progress` (may be empty) gets the
// frames done and the total now and then, and stops the conversion when it returns false. On
// failure (InputError: not a readable two-channel PCM WAV; FileError; Cancelled) the message says
// why, and no half-written file stands under either name.
Result writeSigmf(const QString& wavPath, const SigmfInfo& info,
                  const std::function<bool(qint64 done, qint64 total)>& progress = {});

}  // namespace vkt
