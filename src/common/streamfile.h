#pragma once

// A large output file (a decoded recording, SigMF data) written front to back while it is being
// produced, and put in place atomically at the end: until commit() the target is untouched, and a
// failure or a destruction without commit leaves no file behind. The contents go to an unnamed (or,
// where the file system has none, a hidden) file beside the target, which commit() renames over it.
//
// The data goes to the disk in 1 MiB segments. The first few MiB are copied into the page cache as
// each segment fills; the rest goes from a background thread while the next segments are produced
// and, where the file system allows it, straight from the segment buffers without a copy into the
// page cache. At most a few segments are in flight, so memory stays flat whatever the
// size. Unlike QSaveFile (which small documents keep using), commit() does not wait for the disk to
// confirm the data: like other media tools, a decoded recording can be made again from its source,
// and the rename still never shows a partly written file under the target's name.
//
// Writes normally append. A write at an earlier position (a WAV header's sizes, filled in at the
// end) must not reach past the end; it is applied when the file is committed.

#include <QIODevice>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QSaveFile;

namespace vkt {

class StreamFile : public QIODevice {
  Q_OBJECT
 public:
  explicit StreamFile(const QString& path, QObject* parent = nullptr);
  ~StreamFile() override;

  // Only QIODevice::WriteOnly is supported; the target may exist (it is replaced at commit).
  bool open(OpenMode mode) override;
  // Writes out everything, applies the patches and renames into place. False on any error
  // (errorString() says which); the target is then unchanged.
  bool commit();
  // Drops everything written so far; commit() then fails.
  void cancelWriting();

  bool isSequential() const override { return false; }
  qint64 size() const override { return m_end; }
  bool seek(qint64 pos) override;
  QString fileName() const { return m_path; }
  // A write, the opening or the commit failed (errorString() says why).
  bool failed() const { return m_failed; }
  // Whether the segments bypass the page cache (for diagnostics and tests).
  bool directIo() const { return m_direct; }

  // Appending without a copy: room for kMaxAppend bytes at the end of the file, to be filled and
  // then announced with appended(). Only while the position is at the end.
  std::uint8_t* appendSpace() { return m_current + m_currentFill; }
  bool appended(std::size_t n);

  // Segment size; writes to the disk happen in pieces of this many bytes.
  static constexpr std::size_t kSegmentBytes = std::size_t(1) << 20;
  static constexpr std::size_t kMaxAppend = std::size_t(256) << 10;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override;

 private:
  bool openTarget();
  bool putInPlace();
  void discard();
  void writerLoop();
  // Hands the full current segment to the writer thread and takes a free one.
  bool handOff();
  // Writes n bytes at the current segment's offset, bypassing the segment (which must be empty).
  bool writeThrough(const char* data, qint64 n);
  bool fail(const QString& why);
  void stopWriter();

  QString m_path;
  // Where no unnamed files exist (other systems): QSaveFile does the atomic part.
  std::unique_ptr<QSaveFile> m_save;
  int m_fd = -1;
  QString m_tempName;  // the hidden file, when the file system has no unnamed ones
  bool m_committed = false;
  bool m_direct = false;
  bool m_failed = false;
  qint64 m_end = 0;  // bytes appended so far

  // All segment buffers in one piece. Not in huge pages: a small file would have the system clear
  // 2 MiB for each page it touches.
  struct ArenaFree {
    void operator()(std::uint8_t* p) const;
  };
  std::unique_ptr<std::uint8_t, ArenaFree> m_arena;
  // The segment being filled: its file offset and how much it holds.
  std::uint8_t* m_current = nullptr;
  qint64 m_currentOffset = 0;
  std::size_t m_currentFill = 0;
  // Writes behind the end, applied at commit.
  struct Patch {
    qint64 at;
    QByteArray bytes;
  };
  std::vector<Patch> m_patches;

  // Shared with the writer thread.
  std::mutex m_mutex;
  std::condition_variable m_cv;
  struct Pending {
    std::uint8_t* buffer;
    qint64 offset;
    std::size_t bytes;
  };
  std::deque<Pending> m_queue;
  std::vector<std::uint8_t*> m_free;
  int m_writeErrno = 0;
  bool m_stop = false;
  // The writer's view of m_direct: it turns direct writes on once the file is long enough, or finds
  // that the file system refuses them.
  enum class Direct { NotYet, On, Off };
  Direct m_directShared = Direct::NotYet;
  std::thread m_writer;
};

}  // namespace vkt
