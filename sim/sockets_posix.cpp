#include "sockets.h"

#include <fcntl.h>
#include <sys/socket.h>

namespace vktsim {

bool keepFromChildProcesses(qintptr socket) {
  // Qt accepts with close-on-exec already; this keeps it so whatever the accept was.
  const int fd = int(socket);
  const int flags = ::fcntl(fd, F_GETFD);
  return flags >= 0 && ((flags & FD_CLOEXEC) != 0 || ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0);
}

bool shutdownSending(qintptr socket) { return ::shutdown(int(socket), SHUT_WR) == 0; }

}  // namespace vktsim
