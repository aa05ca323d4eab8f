#pragma once

// A recording to read samples from, whichever file it is in: a decoded WAV (or RF64), or a SigMF
// pair named by either of its files. The picture commands and the preview start here.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "signal/spectrogram.h"

namespace vkt {

struct SignalInput {
  QString samplesPath;  // the file that holds the samples
  QStringList files;    // every file read: the WAV, or the meta and the data file
  SampleLayout layout;
  std::optional<std::int64_t> centreHz;  // from the SigMF meta, or from a download's file name
  QString warning;                       // what to tell about it all the same (a WAV cut short)
};

// Reads the description of the recording at `path` without reading its samples. Nullopt with a
// reason in `error` (which names the file) for anything that is not a regular file, a WAV this
// program reads or a SigMF pair of a datatype it writes. Nothing that could block is opened.
std::optional<SignalInput> openSignalInput(const QString& path, QString* error);

}  // namespace vkt
