#include "link/framerouter.h"

#include <QtEndian>

#include "common/timing.h"
#include "common/trace.h"
#include "link/session.h"
#include "link/wire.h"

namespace vkt {

FrameRouter::Route FrameRouter::route() const {
  if (m_claimed) return *m_claimed;
  return m_recorderPage ? Route::Recorder : Route::Generic;
}

void FrameRouter::expectVersions() {
  m_versionsDue = true;
  m_versionsAsked.start();
}

bool FrameRouter::versionsExpected() const {
  return m_versionsDue && !m_versionsAsked.hasExpired(timing::scaledMs(timing::kReplyTimeoutMs));
}

void FrameRouter::takeVersions(const unsigned char* p) {
  m_versionsDue = false;
  m_session.setVersions(ReceiverVersions::fromRecord(p));
}

void FrameRouter::dispatch(QByteArrayView payload) {
  trace::received(payload);
  ++m_frames;
  const auto* p = reinterpret_cast<const unsigned char*>(payload.constData());
  std::size_t n = std::size_t(payload.size());
  while (n >= 4) {
    const Route r = route();
    if (r == Route::Recorder && p[0] == record::kVersion && n >= 8 && versionsExpected()) {
      takeVersions(p);
      p += 8;
      n -= 8;
      continue;
    }
    // Not during a scan: its frames start with a column number, and column 2 reads like a grip move.
    const bool grip = m_recorderPage && r == Route::Generic && m_recorderHandler &&
                      (qFromLittleEndian<quint32>(p) & 0xFFFF) == recrec::kGripMove;
    if (r == Route::Recorder || grip) {
      const std::size_t used = m_recorderHandler ? m_recorderHandler(p, n) : std::size_t(4);
      if (used == 0 || used > n) break;  // the frame does not hold the whole record
      p += used;
      n -= used;
    } else if (r == Route::Scan) {
      if (m_scanHandler) m_scanHandler(p, n);
      break;
    } else {
      const std::size_t before = n;
      genericDispatch(p, n);
      if (n == before) break;
    }
  }
  m_session.notify();
}

void FrameRouter::genericDispatch(const unsigned char*& p, std::size_t& n) {
  const std::uint8_t code = p[0];
  auto consume = [&](std::size_t k) {
    p += k;
    n -= k;
  };
  switch (code) {
    case record::kAck:
    case record::kSoftware:
    case record::kFactory:
      m_session.takePlainReply(code);
      consume(4);
      return;
    case record::kSkipWord:
      consume(4);
      return;
    case record::kSkipPair:
      if (n >= 8) consume(8);
      return;
    case record::kVersion:
      if (n >= 8) {
        takeVersions(p);
        consume(8);
      }
      return;
    case record::kSlot:
      if (n == std::size_t(record::kSlotRecordSize)) {
        if (m_slotHandler) m_slotHandler(p);
        m_session.setExchangeState(ExchangeState::Progress);
        consume(n);
      } else {
        consume(4);
        // Frames that arrive while this box is open are walked inside it. A receiver sending such
        // records without pause must not stack one box on another until the stack runs out: while
        // the box is open, further ones are walked past without a box of their own.
        if (!m_slotErrorOpen) {
          m_slotErrorOpen = true;
          m_session.prompter().information(Session::tr("Error on reading!"));
          m_slotErrorOpen = false;
        }
      }
      return;
    default:
      // Any other code ends the exchange: a refusal, or a reply nobody expects.
      m_session.takeTerminalReply(code);
      consume(n);
      return;
  }
}

}  // namespace vkt
