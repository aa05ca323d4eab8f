#include "common/streamfile.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define VKT_STREAMFILE_POSIX 1
#endif

#include "common/fileidentity.h"

namespace vkt {

namespace {

// Buffers and offsets of direct writes must be aligned to the device's block size; a page covers
// every common one.
constexpr std::size_t kAlign = 4096;
static_assert(StreamFile::kSegmentBytes % kAlign == 0);
// Segments in flight besides the one being filled: enough to keep the disk busy while the producer
// fills the next one.
constexpr int kSpareSegments = 2;
// Each segment buffer has room for one more append beyond the segment; what lands there moves to
// the next segment's start when the segment goes out.
constexpr std::size_t kSegmentBufferBytes = StreamFile::kSegmentBytes + StreamFile::kMaxAppend;
static_assert(kSegmentBufferBytes % kAlign == 0);
constexpr std::size_t kArenaBytes = (kSpareSegments + 1) * kSegmentBufferBytes;
// A small file (a picture, a short recording) goes through the page cache whole: it is on its way to the
// disk as soon as it is copied there, where a direct write would be waited for at the commit. From this
// offset on, segments bypass the cache, so that a long recording does not push everything else out of it.
constexpr qint64 kDirectFromBytes = qint64(4) << 20;
// A write of at least this much, while nothing is in the segment, goes there without the segment (a
// write call of its own: shorter ones, a recording's blocks, are collected in the segment).
constexpr qint64 kWriteThroughBytes = qint64(64) << 10;

#if defined(VKT_STREAMFILE_POSIX)
bool setDirect(int fd, bool on) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  return fcntl(fd, F_SETFL, on ? (flags | O_DIRECT) : (flags & ~O_DIRECT)) == 0;
}

// Writes all `n` bytes at `at`; returns 0 or the errno of the failure.
int writeAllAt(int fd, const std::uint8_t* p, std::size_t n, qint64 at) {
  while (n > 0) {
    const ssize_t w = ::pwrite(fd, p, n, off_t(at));
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (w == 0) return EIO;
    p += w;
    n -= std::size_t(w);
    at += w;
  }
  return 0;
}

// A name beside the target for the file on its way in; hidden, so a listing does not show it.
QByteArray hiddenName(const QString& target) {
  const QFileInfo fi(target);
  return QFile::encodeName(fi.absolutePath() + QLatin1String("/.") + fi.fileName() + QLatin1Char('.') +
                           QString::number(QRandomGenerator::global()->generate(), 36));
}
#endif

}  // namespace

#if defined(Q_OS_WIN)
// The Windows C library has no aligned_alloc; its aligned blocks have a free of their own.
static std::uint8_t* allocateArena() { return static_cast<std::uint8_t*>(_aligned_malloc(kArenaBytes, kAlign)); }
void StreamFile::ArenaFree::operator()(std::uint8_t* p) const { _aligned_free(p); }
#else
static std::uint8_t* allocateArena() { return static_cast<std::uint8_t*>(std::aligned_alloc(kAlign, kArenaBytes)); }
void StreamFile::ArenaFree::operator()(std::uint8_t* p) const { std::free(p); }
#endif

StreamFile::StreamFile(const QString& path, QObject* parent) : QIODevice(parent), m_path(path) {}

StreamFile::~StreamFile() {
  stopWriter();
  if (!m_committed) discard();
}

bool StreamFile::open(OpenMode mode) {
  if ((mode & ReadOnly) || !(mode & WriteOnly) || isOpen()) {
    setErrorString(tr("Unsupported open mode"));
    return false;
  }
  m_arena.reset(allocateArena());
  if (!m_arena) {
    setErrorString(tr("Out of memory"));
    return false;
  }
  m_current = m_arena.get();
  for (int i = 1; i <= kSpareSegments; ++i) m_free.push_back(m_arena.get() + i * kSegmentBufferBytes);
  if (!openTarget()) return false;
  return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool StreamFile::openTarget() {
  // A pipe or a device is never renamed over.
  if (const QString why = notAnOutputFile(m_path); !why.isEmpty()) {
    setErrorString(why);
    return false;
  }
#if defined(VKT_STREAMFILE_POSIX)
  const QByteArray target = QFile::encodeName(m_path);
  struct stat st {};
  const bool exists = ::stat(target.constData(), &st) == 0;
  const QByteArray dir = QFile::encodeName(QFileInfo(m_path).absolutePath());
  m_fd = ::open(dir.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // No unnamed files here: a hidden one, removed again unless committed.
    QByteArray name = hiddenName(m_path) + ".XXXXXX";
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd >= 0) {
      m_tempName = QFile::decodeName(name);
      if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_fd, 0666 & ~mask);
      }
    }
  }
  if (m_fd < 0) {
    setErrorString(qt_error_string(errno));
    return false;
  }
  // A replaced file keeps its permissions.
  if (exists) ::fchmod(m_fd, st.st_mode & 07777);
  return true;
#else
  m_save = std::make_unique<QSaveFile>(m_path);
  if (!m_save->open(QIODevice::WriteOnly)) {
    setErrorString(m_save->errorString());
    m_save.reset();
    return false;
  }
  return true;
#endif
}

bool StreamFile::putInPlace() {
#if defined(VKT_STREAMFILE_POSIX)
  const QByteArray target = QFile::encodeName(m_path);
  QByteArray name = QFile::encodeName(m_tempName);
  if (name.isEmpty()) {
    // Give the unnamed file a hidden name first: rename() is what replaces the target atomically.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    int e = EEXIST;
    for (int attempt = 0; attempt < 8 && e == EEXIST; ++attempt) {
      name = hiddenName(m_path);
      e = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    }
    if (e != 0) return fail(qt_error_string(e));
  }
  if (::rename(name.constData(), target.constData()) != 0) {
    const int e = errno;
    ::unlink(name.constData());
    return fail(qt_error_string(e));
  }
  m_tempName.clear();
  ::close(m_fd);
  m_fd = -1;
  return true;
#else
  if (!m_save->commit()) return fail(m_save->errorString());
  return true;
#endif
}

void StreamFile::discard() {
#if defined(VKT_STREAMFILE_POSIX)
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_tempName.isEmpty()) ::unlink(QFile::encodeName(m_tempName).constData());
  m_tempName.clear();
#else
  if (m_save) m_save->cancelWriting();
  m_save.reset();
#endif
}

bool StreamFile::seek(qint64 pos) {
  if (pos < 0 || pos > m_end) return false;
  return QIODevice::seek(pos);
}

qint64 StreamFile::writeData(const char* data, qint64 len) {
  if (m_failed) return -1;
  const qint64 at = pos();
  // Behind the end: into the segment still being filled, or kept for commit().
  const qint64 patchLen = std::max<qint64>(0, std::min(len, m_end - at));
  if (patchLen > 0) {
    if (at >= m_currentOffset)
      std::memcpy(m_current + (at - m_currentOffset), data, std::size_t(patchLen));
    else
      m_patches.push_back({at, QByteArray(data, patchLen)});
  }
  // The rest appends.
  const char* p = data + patchLen;
  qint64 left = len - patchLen;
  while (left > 0) {
    if (m_currentFill == 0 && left >= kWriteThroughBytes && m_currentOffset + left <= kDirectFromBytes) {
      // Nothing waits in the segment and this is still the part written in place: the whole pages of a
      // long write go to the file straight from the caller's bytes, without touching the segment.
      const qint64 n = left & ~qint64(kAlign - 1);
      if (!writeThrough(p, n)) return -1;
      m_currentOffset += n;
      m_end += n;
      p += n;
      left -= n;
      continue;
    }
    const std::size_t n = std::min<std::size_t>(std::size_t(left), kSegmentBytes - m_currentFill);
    std::memcpy(m_current + m_currentFill, p, n);
    m_currentFill += n;
    m_end += qint64(n);
    p += n;
    left -= qint64(n);
    if (m_currentFill == kSegmentBytes && !handOff()) return -1;
  }
  return len;
}

bool StreamFile::appended(std::size_t n) {
  if (m_failed) return false;
  m_currentFill += n;
  m_end += qint64(n);
  if (m_currentFill >= kSegmentBytes && !handOff()) return false;
  return QIODevice::seek(m_end);
}

bool StreamFile::writeThrough(const char* data, qint64 n) {
#if defined(VKT_STREAMFILE_POSIX)
  if (const int e = writeAllAt(m_fd, reinterpret_cast<const std::uint8_t*>(data), std::size_t(n), m_currentOffset);
      e != 0)
    return fail(qt_error_string(e));
  return true;
#else
  return m_save->write(data, n) == n || fail(m_save->errorString());
#endif
}

bool StreamFile::handOff() {
  // Whatever lies beyond the segment goes on at the start of the next one.
  const std::size_t over = m_currentFill - kSegmentBytes;
  std::uint8_t* const full = m_current;
#if defined(VKT_STREAMFILE_POSIX)
  if (m_currentOffset < kDirectFromBytes) {
    // The first segments are copied into the page cache right here: cheaper than starting a thread and
    // waiting for it, which a picture or a short recording would do for one or two segments.
    if (const int e = writeAllAt(m_fd, full, kSegmentBytes, m_currentOffset); e != 0) return fail(qt_error_string(e));
  } else {
    if (!m_writer.joinable()) m_writer = std::thread([this] { writerLoop(); });
    std::unique_lock lock(m_mutex);
    m_queue.push_back({full, m_currentOffset, kSegmentBytes});
    m_cv.notify_all();
    m_cv.wait(lock, [this] { return !m_free.empty() || m_writeErrno != 0; });
    if (m_writeErrno != 0) {
      const int e = m_writeErrno;
      lock.unlock();
      return fail(qt_error_string(e));
    }
    m_current = m_free.back();
    m_free.pop_back();
  }
#else
  if (m_save->write(reinterpret_cast<const char*>(full), qint64(kSegmentBytes)) != qint64(kSegmentBytes))
    return fail(m_save->errorString());
#endif
  // The writer thread reads only the segment itself, never the spill room behind it.
  std::memmove(m_current, full + kSegmentBytes, over);
  m_currentOffset += qint64(kSegmentBytes);
  m_currentFill = over;
  return true;
}

void StreamFile::writerLoop() {
#if defined(VKT_STREAMFILE_POSIX)
  std::unique_lock lock(m_mutex);
  while (true) {
    m_cv.wait(lock, [this] { return !m_queue.empty() || m_stop; });
    if (m_queue.empty()) break;
    const Pending job = m_queue.front();
    m_queue.pop_front();
    Direct direct = m_directShared;
    const bool skip = m_writeErrno != 0;
    lock.unlock();
    int e = 0;
    if (!skip) {
      // Only this thread changes the file's flags while it runs.
      if (direct == Direct::NotYet) direct = setDirect(m_fd, true) ? Direct::On : Direct::Off;
      e = writeAllAt(m_fd, job.buffer, job.bytes, job.offset);
      if (e == EINVAL && direct == Direct::On) {
        // The file system took the flag but refuses the direct write: on through the page cache.
        direct = Direct::Off;
        e = setDirect(m_fd, false) ? writeAllAt(m_fd, job.buffer, job.bytes, job.offset) : EINVAL;
      }
    }
    lock.lock();
    m_directShared = direct;
    if (e != 0 && m_writeErrno == 0) m_writeErrno = e;
    m_free.push_back(job.buffer);
    m_cv.notify_all();
  }
#endif
}

void StreamFile::stopWriter() {
  if (!m_writer.joinable()) return;
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_cv.notify_all();
  m_writer.join();
  m_direct = m_directShared == Direct::On;
}

bool StreamFile::fail(const QString& why) {
  if (!m_failed) setErrorString(why);
  m_failed = true;
  return false;
}

bool StreamFile::commit() {
  stopWriter();
  if (!isOpen() || m_failed) {
    if (!m_failed) setErrorString(tr("Not open"));
    discard();
    QIODevice::close();
    return false;
  }
  bool ok = true;
#if defined(VKT_STREAMFILE_POSIX)
  int e = m_writeErrno;
  // The tail and the patches are not aligned: they go through the page cache.
  if (e == 0 && m_direct && !setDirect(m_fd, false)) e = errno;
  if (e == 0) e = writeAllAt(m_fd, m_current, m_currentFill, m_currentOffset);
  for (const Patch& p : m_patches) {
    if (e != 0) break;
    e = writeAllAt(m_fd, reinterpret_cast<const std::uint8_t*>(p.bytes.constData()), std::size_t(p.bytes.size()), p.at);
  }
  if (e != 0) ok = fail(qt_error_string(e));
#else
  ok = m_save->write(reinterpret_cast<const char*>(m_current), qint64(m_currentFill)) == qint64(m_currentFill);
  for (const Patch& p : m_patches) ok = ok && m_save->seek(p.at) && m_save->write(p.bytes) == p.bytes.size();
  if (!ok) fail(m_save->errorString());
#endif
  ok = ok && putInPlace();
  if (ok) {
    m_committed = true;
  } else {
    discard();
  }
  QIODevice::close();
  return ok;
}

void StreamFile::cancelWriting() {
  fail(tr("Cancelled"));
  stopWriter();
  discard();
}

}  // namespace vkt
