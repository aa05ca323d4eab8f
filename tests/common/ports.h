#pragma once

#include <QHostAddress>
#include <QTcpServer>

namespace vkttest {

// A loopback port nobody listens on: one the system just gave out and took back.
inline quint16 closedPort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

}  // namespace vkttest
