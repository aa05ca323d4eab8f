#include "display/displayscan.h"

#include <QCoreApplication>

#include "display/displayimage.h"
#include "link/framing.h"
#include "link/session.h"

namespace vkt {

DisplayScan::DisplayScan(Session& session, DisplayImage& image, const ScanArea& area, ScanView& view)
    : m_session(session), m_image(image), m_area(area), m_view(view), m_expected(expectedColumnLength(area.h)) {}

int DisplayScan::run() {
  Session& s = m_session;
  m_image.fillControl(m_area.w + 10, m_area.h + 10);
  if (!s.wlan()) {
    s.ResultMessage = QCoreApplication::translate("DisplayScan", "No connection available!");
  } else {
    const QByteArray request = scanRequest(m_area);
    m_view.setColumnCounter(0);
    m_view.setImageShown(false);  // no repaint per column; shown once at the end
    s.ScanActive = true;
    s.restartReplyTimer(scantiming::kBeforeRequestMs);
    s.AwaitingReply = true;
    s.ReplyState = m_expected;
    m_view.setScanRunning(true);
    s.ResultMessage = QCoreApplication::translate("DisplayScan", "Device doesn't respond!");
    m_acknowledged.reset();
    if (s.SendCommand(request)) s.setWlan(false);
    m_view.setProgress(0);

    // Only this scan's frames reach this object; the hook is put back however the scan ends.
    auto previous =
        std::exchange(s.scanHandler, [this](const unsigned char* p, std::size_t n) { HandleScanFrame(p, n); });
    while (s.AwaitingReply && !s.waitsAborted()) {
      // A pass: the frames (and timers, clicks) pending when something changed are all handled before
      // the wait returns, so columns that arrived together are answered in one write.
      s.waitWhile([&] { return s.AwaitingReply && m_acknowledged == m_drawn; });
      acknowledge();
    }
    s.scanHandler = std::move(previous);
    s.ScanActive = false;
    s.Timer.stop();
    m_view.setScanRunning(false);
  }
  m_view.setImageShown(true);
  s.processPendingEvents();
  if (!s.waitsAborted()) s.prompter().information(s.ResultMessage);
  return s.ReplyState;
}

void DisplayScan::acknowledge() {
  // Counting drawn columns rather than taking the difference of the counter's values: the counter
  // can fall (a repeated column, a status word), and the receiver wants one byte per column it sent.
  if (m_acknowledged && *m_acknowledged == m_drawn) return;
  const int n = m_drawn - m_acknowledged.value_or(0);
  m_acknowledged = m_drawn;
  m_acks.push_back(n);
  // n = 0 sends nothing but restarts the reply timer.
  if (m_session.SendCommand(QByteArray(n, kScanContinueByte))) m_session.setWlan(false);
}

void DisplayScan::endScan(int replyState) {
  m_session.ScanActive = false;
  m_session.AwaitingReply = false;
  m_session.ReplyState = replyState;
}

void DisplayScan::HandleScanFrame(const unsigned char* p, std::size_t n) {
  Session& s = m_session;
  s.Timer.stop();
  if (n == 4) {  // scan status word
    const int status = p[0];
    if (status != 0) {
      endScan(status);
    } else {
      m_view.setColumnCounter(0);
      s.restartReplyTimer(scantiming::kAcceptedMs);
    }
    return;
  }
  const int c = qFromLittleEndian<quint16>(p);
  const int w = m_view.currentWidth();
  // The length must also be this scan's own E: ReplyState alone may have been changed meanwhile
  // (by the reply timer, say) to a value that a short frame matches.
  if (s.ReplyState != qint64(n) || n != std::size_t(m_expected) || c >= w) {
    endScan(6);
    return;
  }
  const int k = c + 1;
  if (k < w) {
    s.restartReplyTimer(scantiming::kColumnMs);
  } else {
    endScan(0);
    s.ResultMessage = QCoreApplication::translate("DisplayScan", "All data received!");
  }
  m_image.drawColumn(k + 4, DisplayImage::kBorder, p + 2, m_area.h);
  ++m_drawn;
  m_view.setColumnCounter(k);
  m_view.setProgress(scanProgress(k, w));
}

int RunDisplayScan(Session& session, DisplayImage& image, const ScanArea& area, ScanView& view) {
  DisplayScan scan(session, image, area, view);
  return scan.run();
}

void CancelDisplayScan(Session& session) {
  if (!session.wlan()) return;
  session.ScanActive = false;
  session.AwaitingReply = false;
  if (session.SendCommand(QByteArray(1, kScanCancel))) session.setWlan(false);
  session.notify();
}

}  // namespace vkt
