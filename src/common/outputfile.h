#pragma once

#include <QSaveFile>

#include "common/fileidentity.h"

namespace vkt {

// The atomic writer for every small output (bitmaps, pictures, slot files, SigMF descriptions, downloads):
// a QSaveFile whose open() refuses a target that exists and is not a regular file, naming why, so that a
// pipe or a device given as the output is never renamed over.
class OutputFile : public QSaveFile {
 public:
  using QSaveFile::QSaveFile;

  bool open(OpenMode mode) override {
    if (const QString why = notAnOutputFile(fileName()); !why.isEmpty()) {
      setErrorString(why);
      return false;
    }
    return QSaveFile::open(mode);
  }
};

}  // namespace vkt
