// The minimal raw client as a program of its own, for timing whole processes side by side with vktctl
// against one emulator (vktsim, or `recorder_download_bench --serve`): blocking socket, no event loop,
// no threads, nothing shown. Each run does the exchange vktctl does for the same command, less the
// status probe and everything around it.
//
//   raw_client PORT update FILE        the LAN driver update of FILE, stop-and-wait
//   raw_client PORT scan               a full WVGA display scan, one continue byte per column
//   raw_client PORT download ROW FILE  the recording list, then recording ROW copied raw into FILE
//
// Exits 0 when the exchange went through, 1 when it failed, 2 on bad arguments.
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_support.h"
#include "update/updatepackets.h"

namespace {

using namespace vktbench;

bool sendBytes(int fd, const void* data, size_t n) { return ::send(fd, data, n, 0) == ssize_t(n); }

bool update(int fd, const char* path) {
  QFile f(QString::fromLocal8Bit(path));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray file = f.readAll();
  std::vector<char> buf(8200);
  auto reply = [&]() -> int { return readFrame(fd, buf) < 0 ? -1 : buf[0] & 0xFF; };
  const QByteArray start = vkt::transferStart(vkt::UpdateTarget::LanDriver, std::uint32_t(file.size()));
  bool ok = sendBytes(fd, start.constData(), size_t(start.size())) && reply() == 90;
  int r = 85;
  while (ok && r == 85) r = reply();  // the erase's progress
  ok = ok && r == 0;
  int seq = 1;
  vkt::UpdatePacketBuilder b(vkt::UpdateTarget::LanDriver, file, QFileInfo(f).fileName().toLatin1(), seq);
  while (ok && b.hasNext()) {
    const QByteArray p = b.next().bytes;
    ok = sendBytes(fd, p.constData(), size_t(p.size())) && reply() == 0;
  }
  return ok;
}

bool download(int fd, int row, const char* path) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  std::vector<char> buf(8200);
  static char outBuffer[1 << 16];
  std::setvbuf(out, outBuffer, _IOFBF, sizeof outBuffer);
  const char zero = 0;
  bool ok = sendBytes(fd, "\x0D\x01", 2);
  int len = 0;
  while (ok) {  // one continue byte per entry of the list
    len = readFrame(fd, buf);
    ok = len >= 0;
    if (!ok || len != 32) break;
    ok = sendBytes(fd, &zero, 1);
  }
  const char request[3] = {0x0D, 0x02, char(row)};
  ok = ok && sendBytes(fd, request, 3) && readFrame(fd, buf) == 8;
  const std::uint32_t pages = ok ? qFromLittleEndian<quint32>(buf.data() + 4) : 0;
  for (std::uint32_t received = 0; ok && received < pages; received += 16) {
    if (received % 256 == 0) ok = sendBytes(fd, &zero, 1);
    ok = ok && readFrame(fd, buf) == 4100 && std::fwrite(buf.data() + 4, 1, 4096, out) == 4096;
  }
  return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const int port = std::atoi(argv[1]);
  const char* op = argv[2];
  const int fd = connectLoopback(quint16(port));
  if (fd < 0) return 1;
  bool ok = false;
  if (std::strcmp(op, "update") == 0 && argc == 4)
    ok = update(fd, argv[3]);
  else if (std::strcmp(op, "scan") == 0 && argc == 3)
    ok = rawFullScan(fd);
  else if (std::strcmp(op, "download") == 0 && argc == 5)
    ok = download(fd, std::atoi(argv[3]), argv[4]);
  else
    return 2;
  ::close(fd);
  return ok ? 0 : 1;
}
