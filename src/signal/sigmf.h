#pragma once

// SigMF recordings of the decoded WAV files, for SDR software: NAME.sigmf-data holds the samples, in
// each frame the in-phase part (the WAV's left sample) then the quadrature part (the right one);
// NAME.sigmf-meta describes them (JSON). The data is converted in pieces straight from the WAV to the
// disk, so any length (RF64 included) takes the same little memory.
//
// The samples are written as cf32_le by default, the one complex type every common SDR program reads:
// 32-bit floats with full scale at 1.0. 16- and 24-bit samples are exact in it; 32-bit samples keep
// their top 24 bits (the float's precision). ci32_le (exact for every sample) and ci16_le (the top 16
// bits of each sample) are there for those who want integers.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "common/outcome.h"
#include "signal/wavfile.h"

namespace vkt {

inline constexpr char kSigmfVersion[] = "1.2.0";
inline constexpr char kSigmfHardware[] = "VKT3x receiver";
// The program's own extension to the core namespace: what only its recordings know.
inline constexpr char kSigmfExtension[] = "vktlink";
inline constexpr char kSigmfExtensionVersion[] = "1.0.0";
// Whether the copy exchanged the in-phase and quadrature parts ("Swap L/R"): a mirrored spectrum.
inline constexpr char kSigmfSwappedKey[] = "vktlink:iq_swapped";

enum class SigmfDatatype { Cf32, Ci16, Ci32 };
inline constexpr SigmfDatatype kDefaultSigmfDatatype = SigmfDatatype::Cf32;

// "cf32_le", "ci16_le", "ci32_le".
QString sigmfDatatypeName(SigmfDatatype type);
std::optional<SigmfDatatype> sigmfDatatypeFromName(const QString& name);
QStringList sigmfDatatypeNames();
// Bytes of one frame (both parts) in the data file.
int sigmfFrameBytes(SigmfDatatype type);

// What the meta file says beyond the WAV header and the file name, and how the data is written.
struct SigmfInfo {
  QString description;  // the recording's list entry, when known; else what the file name says
  // The recording's list entry, when known: an annotation over the whole recording carries it as its label, which
  // viewers show (they do not show the description). The entry is the receiver's text as it is: its fields are
  // not known to hold the recording's date, so no core:datetime is made up from it.
  QString label;
  QString recorder;             // the program and its version; empty: vktlink and this build's version
  std::optional<bool> swapped;  // whether I and Q were exchanged; unknown: not said
  SigmfDatatype datatype = kDefaultSigmfDatatype;
  // The data file's SHA-512 in the meta (core:sha512), computed while writing. Off by default: it
  // takes several times as long as the conversion itself.
  bool sha512 = false;
  // The caller knows the recording only from its file (the offline sigmf command): what an existing meta
  // beside it says about the same data (its sample rate) is kept, the swap and a description richer than the
  // file name's (a list entry), so that converting again loses neither.
  bool keepExistingMeta = false;
};

// The two file names beside a WAV: its path without the extension, plus .sigmf-data / .sigmf-meta.
QString sigmfDataPath(const QString& wavPath);
QString sigmfMetaPath(const QString& wavPath);

// Whether a download saved the path as a decoded WAV (the others get no SigMF recording).
bool isWavPath(const QString& path);
// Whether the path names one file of a SigMF pair (.sigmf-meta or .sigmf-data).
bool isSigmfPath(const QString& path);

// Why the pair beside `wavPath` cannot be written without harm: one of its names is the WAV itself
// (compared as files, not as spellings). Empty when it can.
QString sigmfCollision(const QString& wavPath);

// What a download's file name says about the recording, for core:description ("File4_81920Spls_
// 7055000Hz.WAV": row 3 of the list, its rate and frequency); empty for other names.
QString describeRecordingName(const QString& path);

// The meta file's JSON for a WAV with this header and name. `sha512`: the data file's hash in hex, or
// empty to leave it out.
QByteArray sigmfMeta(const WavInfo& wav, const RecordingName& name, const SigmfInfo& info,
                     const QByteArray& sha512 = {});

// Converts `frames` WAV frames of `bytesPerSample` (2, 3 or 4) bytes per sample into `type`;
// `out` gets sigmfFrameBytes(type) bytes per frame.
void convertFrames(const std::uint8_t* in, std::size_t frames, int bytesPerSample, SigmfDatatype type,
                   std::uint8_t* out);

// Writes the pair beside `wavPath`, replacing an earlier one. `progress` (may be empty) gets the
// frames done and the total now and then, and stops the conversion when it returns false. On
// failure (InputError: not a readable two-channel PCM WAV with at least one frame, not a regular file,
// or a pair that would land on the WAV; FileError; Cancelled) the message says why, and no
// half-written file stands under either name. `warning`, when given, gets what the caller should tell
// about a WAV that was converted all the same (one cut short).
Result writeSigmf(const QString& wavPath, const SigmfInfo& info,
                  const std::function<bool(qint64 done, qint64 total)>& progress = {}, QString* warning = nullptr);

// A SigMF recording read back: where its samples are and what they are.
struct SigmfRecording {
  QString metaPath, dataPath;
  SigmfDatatype datatype = kDefaultSigmfDatatype;
  std::uint32_t sampleRate = 0;
  std::optional<std::int64_t> centreHz;  // of the first capture
  qint64 frames = 0;                     // whole frames in the data file
};

// Reads the meta file of the pair `path` belongs to (either name of it). Nullopt with a reason in
// `error` for a meta file that is not valid JSON, a datatype other than the ones written above, no
// sample rate, or a data file that is missing or no regular file.
std::optional<SigmfRecording> readSigmf(const QString& path, QString* error);

}  // namespace vkt
