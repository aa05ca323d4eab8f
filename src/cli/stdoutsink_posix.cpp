#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <csignal>

#include "cli/interrupt_platform.h"
#include "cli/stdoutsink.h"

namespace vkt::cli {

namespace {
class Stdout {
  Q_DECLARE_TR_FUNCTIONS(StdoutSink)
};
// At most this much per write after the pipe said it has room, so that a write does not block past a Ctrl+C.
constexpr qint64 kPiece = PIPE_BUF;
}  // namespace

void StdoutSink::prepare() {
  // A closed pipe is a failed write with its reason, not the end of the program.
  std::signal(SIGPIPE, SIG_IGN);
}

bool StdoutSink::isTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

qint64 StdoutSink::writeData(const char* data, qint64 len) {
  qint64 done = 0;
  while (done < len) {
    pollfd fds[2] = {{STDOUT_FILENO, POLLOUT, 0}, {detail::interruptPipe(), POLLIN, 0}};
    const int n = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, -1);
    if (n < 0 && errno == EINTR) continue;
    if (fds[1].fd >= 0 && (fds[1].revents & POLLIN)) {
      m_interrupted = true;
      setErrorString(Stdout::tr("stopped by Ctrl+C"));
      return -1;
    }
    const ssize_t w = ::write(STDOUT_FILENO, data + done, size_t(std::min(kPiece, len - done)));
    if (w < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (w <= 0) {
      setErrorString(qt_error_string(errno));
      return -1;
    }
    done += w;
  }
  return len;
}

}  // namespace vkt::cli
