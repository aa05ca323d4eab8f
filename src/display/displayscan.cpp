#include "display/displayscan.h"

#include <QCoreApplication>

#include "display/displayimage.h"
#include "link/connection.h"
#include "link/framing.h"
#include "link/session.h"
#include "common/trace.h"

namespace vkt {

DisplayScan::DisplayScan(Session& session, DisplayImage& image, const ScanArea& area, ScanView& view)
    : m_session(session), m_image(image), m_area(area), m_view(view), m_expected(expectedColumnLength(area.h)) {}

Result DisplayScan::run() {
  Session& s = m_session;
  m_image.fillControl(m_area.w + 10, m_area.h + 10);
  Outcome outcome = Outcome::NotConnected;
  QString message = QCoreApplication::translate("DisplayScan", "No connection available!");
  if (s.wlan()) {
    const QByteArray request = scanRequest(m_area);
    m_view.setColumnCounter(0);
    m_view.setImageShown(false);  // no repaint per column; shown once at the end
    // Every frame is this scan's from its start to its end, whichever page is shown.
    const auto route = s.router().claim(FrameRouter::Route::Scan);
    m_ended = false;
    s.restartReplyTimer(scantiming::kBeforeRequestMs);
    Exchange x(s);  // Waiting while columns are due
    m_view.setScanRunning(true);
    m_acknowledged.reset();
    qCDebug(lcDisplay) << "scan:" << m_area.x << m_area.y << m_area.w << m_area.h;
    s.sendCommand(request);
    m_view.setProgress(0);
    {
      // Only this scan's frames reach this object, until the scan ends however it ends.
      const auto hook = s.router().hookScan([this](const unsigned char* p, std::size_t n) { handleScanFrame(p, n); });
      while (x.awaiting() && !s.waitsAborted()) {
        // A pass: the frames (and timers, clicks) pending when something changed are all handled
        // before the wait returns, so columns that arrived together are answered in one write.
        s.waitWhile([&] { return s.awaitingReply() && m_acknowledged == m_drawn; });
        acknowledge();
      }
    }
    // Stopped by the user or by a broken column, the receiver may still have columns on their way: they are
    // this scan's (the route is still held), not the next command's answer.
    s.replyTimer().stop();
    if ((x.cancelled() || x.state() == ExchangeState::Broken) && !s.waitsAborted()) drainStale(s);
    m_view.setScanRunning(false);
    outcome = x.state() == ExchangeState::Complete ? Outcome::Ok : x.outcome();
    if (outcome == Outcome::Ok && x.state() != ExchangeState::Complete)
      outcome = Outcome::Failed;  // the wait ended without the last column
    if (x.state() == ExchangeState::Complete)
      message = QCoreApplication::translate("DisplayScan", "All data received!");
    else if (outcome == Outcome::Cancelled)
      message = QCoreApplication::translate("DisplayScan", "Scan cancelled.");
    else if (x.timedOut())
      message = replyTimeoutText();
    else
      message = QCoreApplication::translate("DisplayScan", "Device doesn't respond!");
  }
  m_view.setImageShown(true);
  s.processPendingEvents();
  qCDebug(lcDisplay).noquote() << "scan:" << outcomeName(outcome) << m_drawn << "columns";
  return {outcome, message};
}

void DisplayScan::acknowledge() {
  // Counting drawn columns rather than taking the difference of the counter's values: the counter
  // can fall (a repeated column, a status word), and the receiver wants one byte per column it sent.
  if (m_acknowledged && *m_acknowledged == m_drawn) return;
  const int n = m_drawn - m_acknowledged.value_or(0);
  m_acknowledged = m_drawn;
  m_acks.push_back(n);
  // n = 0 sends nothing but restarts the reply timer.
  m_session.sendCommand(QByteArray(n, cmd::kContinue));
}

void DisplayScan::endScan(ExchangeState state, int statusCode) {
  m_ended = true;
  m_session.setAwaitingReply(false);
  if (state == ExchangeState::Replied)
    m_session.setReply(statusCode);
  else
    m_session.setExchangeState(state);
}

void DisplayScan::handleScanFrame(const unsigned char* p, std::size_t n) {
  Session& s = m_session;
  // The scan has ended (or was cancelled): what still comes for it is taken and dropped.
  if (m_ended || !s.awaitingReply()) return;
  s.replyTimer().stop();
  if (n == 4) {  // scan status word
    const int status = p[0];
    if (status != 0) {
      endScan(ExchangeState::Replied, status);
    } else {
      m_view.setColumnCounter(0);
      s.restartReplyTimer(scantiming::kAcceptedMs);
    }
    return;
  }
  const int c = qFromLittleEndian<quint16>(p);
  const int w = m_view.currentWidth();
  // A column is taken only while the scan waits for columns (not after the reply timer ended it, say)
  // and only with this scan's own length E.
  if (s.exchangeState() != ExchangeState::Waiting || n != std::size_t(m_expected) || c >= w) {
    endScan(ExchangeState::Broken);
    return;
  }
  const int k = c + 1;
  if (k < w) {
    s.restartReplyTimer(scantiming::kColumnMs);
  } else {
    endScan(ExchangeState::Complete);
  }
  m_image.drawColumn(k + 4, DisplayImage::kBorder, p + 2, m_area.h);
  ++m_drawn;
  m_view.setColumnCounter(k);
  m_view.setProgress(scanProgress(k, w));
}

Result runDisplayScan(Session& session, DisplayImage& image, const ScanArea& area, ScanView& view) {
  DisplayScan scan(session, image, area, view);
  return scan.run();
}

void cancelDisplayScan(Session& session) {
  if (!session.wlan()) return;
  session.cancel();
  session.sendCommand(QByteArray(1, cmd::kScanCancel));
  session.notify();
}

}  // namespace vkt
