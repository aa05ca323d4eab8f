#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>
#include <QSaveFile>

namespace vkt {

// Writes all of `data`, or returns false with the reason in out.errorString(). A file that takes only
// part of a write (the disk filled up, a size limit was reached) reports no error for it, and a
// QSaveFile would then commit the truncated file; the rest is offered again, and that attempt, which
// writes nothing, fails with the system's reason.
inline bool writeFully(QIODevice& out, const char* data, qint64 size) {
  while (size > 0) {
    const qint64 written = out.write(data, size);
    if (written <= 0) {
      // A buffered file fails a write when it could flush only part of its buffer, and without a reason;
      // one more flush, which writes nothing, gets it.
      if (auto* file = qobject_cast<QFileDevice*>(&out)) file->flush();
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

inline bool writeFully(QIODevice& out, const QByteArray& bytes) {
  return writeFully(out, bytes.constData(), bytes.size());
}

// Writes out what the file's buffer holds, or returns false with the reason in file.errorString(). A
// flush the disk took only part of reports an unknown error; the second attempt, which writes nothing,
// gets the system's reason. Either way the file is of no use any more.
inline bool flushFully(QFileDevice& file) {
  if (file.flush()) return true;
  file.flush();
  return false;
}

// Commits a QSaveFile only when every byte reached the disk: commit() alone renames a file whose last
// buffered bytes did not fit. On false errorString() says why, and the file left uncommitted is removed
// when it goes, the earlier one untouched.
inline bool commitFully(QSaveFile& file) { return flushFully(file) && file.commit(); }

}  // namespace vkt
