/*
 * Cuts the client's byte stream into complete commands and sends the answers out as payloads.
 * Incoming bytes collect in one buffer; the handler for the first byte, or the exclusive handler
 * while one is set, tells how long the command is. A complete command is logged, shown to the
 * observer, then answered by a script or by its handler. The session functions swap one client's
 * running state out and in, so that connections can take turns on one device.
 */
#include "simdevice.h"

#include <utility>

#include "link/framing.h"

namespace vktsim {

QByteArray wordRecord(std::uint32_t word) {
  QByteArray r;
  vkt::appendLe32(r, word);
  return r;
}

// Eight bytes: the two zero bytes put ident at offset 4 and software at offset 6.
QByteArray versionReplyRecord(std::uint8_t lan, std::uint16_t ident, std::uint16_t software) {
  QByteArray r;
  r.append(char(vkt::record::kVersion));
  r.append(char(lan));
  r.append(2, '\0');
  vkt::appendLe16(r, ident);
  vkt::appendLe16(r, software);
  return r;
}

SimDevice::SimDevice() {
  // Each exchange installs its command handlers here, one line per feature file.
  installStatus();
  installMemory(*this, memory);
  installRecorder(*this, recorder);
  installDisplay(*this, display);
  installUpdate();
}

void SimDevice::installStatus() {
  // With answerSync off the command is still consumed and logged; only the reply is left out.
  setHandler(vkt::cmd::kSyncRequest, {[](const QByteArray&) { return 1; },
                    [this](const QByteArray&) {
                      if (status.answerSync) sendPayload(wordRecord(std::uint32_t(status.syncReply)));
                    }});
  setHandler(vkt::cmd::kVersionRequest, {[](const QByteArray&) { return 1; },
                    [this](const QByteArray&) {
                      if (status.answerVersion)
                        sendPayload(versionReplyRecord(status.lanVersion, status.ident, status.softwareVersion));
                    }});
}

// Each exchange leaves the value of an idle device behind, such as -1 for no current row. A field
// added to Session has to be handled here and in putSession, or one client's state stays for the
// next.
SimDevice::Session SimDevice::takeSession() {
  Session s;
  s.pending = std::exchange(m_pending, {});
  s.exclusive = std::exchange(m_exclusive, std::nullopt);
  s.update = std::exchange(m_update, {});
  s.display = std::exchange(display.state, {});
  s.memoryRequests = std::exchange(memory.requestCount, 0);
  s.recorderMode = std::exchange(recorder.mode, RecorderSim::Mode::Idle);
  s.recorderNextEntry = std::exchange(recorder.nextEntry, 0);
  s.recorderCurrent = std::exchange(recorder.current, -1);
  s.recorderNextBlock = std::exchange(recorder.nextBlock, 0);
  s.recorderTotalBlocks = std::exchange(recorder.totalBlocks, 0);
  s.recorderMaker = std::exchange(recorder.maker, {});
  s.recorderUploadBlocksLeft = std::exchange(recorder.uploadBlocksLeft, 0);
  return s;
}

// Overwrites the running state, so a session still wanted has to be taken out first.
void SimDevice::putSession(Session s) {
  m_pending = std::move(s.pending);
  m_exclusive = std::move(s.exclusive);
  m_update = s.update;
  display.state = s.display;
  memory.requestCount = s.memoryRequests;
  recorder.mode = s.recorderMode;
  recorder.nextEntry = s.recorderNextEntry;
  recorder.current = s.recorderCurrent;
  recorder.nextBlock = s.recorderNextBlock;
  recorder.totalBlocks = s.recorderTotalBlocks;
  recorder.maker = std::move(s.recorderMaker);
  recorder.uploadBlocksLeft = s.recorderUploadBlocksLeft;
}

void SimDevice::receive(const char* data, qsizetype size) {
  m_pending.append(data, size);
  while (!m_pending.isEmpty()) {
    const auto code = std::uint8_t(m_pending[0]);
    const CommandHandler* h = nullptr;
    if (m_exclusive) {
      h = &*m_exclusive;
    } else if (auto it = m_handlers.constFind(code); it != m_handlers.constEnd()) {
      h = &*it;
    }
    int len = h ? h->length(m_pending) : 1;  // an unknown byte is taken as a one-byte command
    // An incomplete command stays buffered, and its length is asked again when more bytes arrive.
    if (len <= 0 || len > m_pending.size()) return;
    const QByteArray cmd = m_pending.left(len);
    m_pending.remove(0, len);
    m_commands.append(cmd);
    // Trimmed in bulk: the 100001st entry cuts the log to the newest 50000, so removal at the
    // front is rare.
    if (m_commands.size() > kCommandLogLimit) m_commands.remove(0, m_commands.size() - kCommandLogLimit / 2);
    if (m_observer) m_observer(cmd);
    // Under an exclusive handler the first byte may be plain data, so it must not use up a script.
    if (auto it = m_scripted.find(code); it != m_scripted.end() && !m_exclusive) {
      const QList<QByteArray> answer = *it;
      m_scripted.erase(it);
      for (const auto& p : answer) sendPayload(p);
      continue;
    }
    if (h) {
      // Copy: the handler may replace itself (or the exclusive handler) while it runs.
      const auto handle = h->handle;
      handle(cmd);
    }
  }
}

}  // namespace vktsim
