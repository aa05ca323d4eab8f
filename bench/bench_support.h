// Shared by the benchmarks: a silent prompter, a median, a link and session on loopback, and the
// pieces of the minimal blocking-socket clients they are measured against.
#pragma once

#include <QtGlobal>
#include <vector>

#include "link/link.h"
#include "common/prompter.h"
#include "link/session.h"

namespace vktbench {

// Shows nothing and answers every question the same way.
class SilentPrompter : public vkt::Prompter {
 public:
  explicit SilentPrompter(bool answer = false) : m_answer(answer) {}
  void information(const QString&) override {}
  bool confirm(const QString&) override { return m_answer; }

 private:
  bool m_answer;
};

double median(std::vector<double> v);

// A link and session on 127.0.0.1:port, connected the way vktctl connects.
struct LoopbackSession {
  explicit LoopbackSession(quint16 port, bool answer = false);
  bool connected = false;
  SilentPrompter prompter;
  vkt::Link link;
  vkt::Session session;
};

// The minimal client: a blocking TCP socket to 127.0.0.1:port with Nagle's algorithm off, or -1.
int connectLoopback(quint16 port);
// Reads exactly n bytes; false when the connection ends first.
bool readFull(int fd, char* buf, int n);
// Reads the next frame and leaves its payload at the start of buf (room for the largest payload);
// returns the payload's length, or -1 on a bad length or a closed connection.
int readFrame(int fd, std::vector<char>& buf);
// A full WVGA display scan over the plain socket: the request, then one continue byte per column of 484
// bytes; false when the connection fails first.
bool rawFullScan(int fd);

}  // namespace vktbench
