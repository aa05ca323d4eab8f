#include "sockets.h"

#include <winsock2.h>

#include <windows.h>

namespace vktsim {

bool keepFromChildProcesses(qintptr socket) {
  // Sockets Qt creates are made so at once (WSA_FLAG_NO_HANDLE_INHERIT); accepted ones come out of
  // WSAAccept inheritable.
  return ::SetHandleInformation(reinterpret_cast<HANDLE>(SOCKET(socket)), HANDLE_FLAG_INHERIT, 0) != 0;
}

bool shutdownSending(qintptr socket) { return ::shutdown(SOCKET(socket), SD_SEND) == 0; }

}  // namespace vktsim
