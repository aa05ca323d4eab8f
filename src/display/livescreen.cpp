/*
 * Repeats display scans until stopped, showing each complete picture and, if asked, saving it as
 * the next file of a series. run() blocks its caller but handles events during scans and pauses,
 * which is how stop() gets called meanwhile. The two share m_stop and m_inScan: the first ends the
 * loop, the second tells stop() what to interrupt.
 */
#include "display/livescreen.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTimer>

#include "common/trace.h"
#include "link/session.h"

namespace vkt {

LiveScreen::LiveScreen(Session& session, DisplayImage& shown) : m_session(session), m_shown(shown) {}

QString LiveScreen::summary() const {
  if (m_recorded > 0)
    return QCoreApplication::translate("LiveScreen", "Stopped after %1 pictures, %2 of them recorded.")
        .arg(m_pictures)
        .arg(m_recorded);
  return QCoreApplication::translate("LiveScreen", "Stopped after %1 pictures.").arg(m_pictures);
}

Result LiveScreen::run(ScanView& view, const Options& o) {
  Session& s = m_session;
  m_running = true;
  m_stop = false;
  m_pictures = m_recorded = 0;
  m_lastFile.clear();
  m_nextNumber = 0;
  // Resets both flags on every way out, so a later stop() does nothing.
  const auto done = qScopeGuard([this] { m_running = m_inScan = false; });
  // Drawn apart and copied over when complete; the rest of the picture keeps what the shown one holds.
  DisplayImage drawing = m_shown;
  Result result = Result::success();
  while (!m_stop && !s.waitsAborted()) {
    // Read again for each picture, so a changed frame colour applies from the next scan.
    drawing.setFrameRgb(m_shown.frameRgb());
    m_inScan = true;
    const Result scan = runDisplayScan(s, drawing, o.area(), view);
    m_inScan = false;
    // Checked before the failure test: a stopped scan is not counted, and the result stays a
    // success with the summary as its message.
    if (m_stop || scan.outcome == Outcome::Cancelled || s.waitsAborted()) break;
    if (!scan.ok()) {
      result = scan;
      break;
    }
    const QDateTime taken = QDateTime::currentDateTime();
    // Both pictures have the same fixed layout, so one copy of 2432 x 490 = 1191680 bytes moves
    // everything, row padding included.
    std::copy_n(drawing.constBits(), DisplayImage::kStride * DisplayImage::kHeight, m_shown.bits());
    ++m_pictures;
    if (o.pictureShown) o.pictureShown();
    // Asked after every picture, so recording can start or end during a run; null means show only.
    if (PictureSeries* series = o.record ? o.record() : nullptr) {
      // Looked up once per series: the folder is not listed again for every picture.
      if (m_nextNumber <= 0) m_nextNumber = series->nextNumber();
      const QString path = series->path(m_nextNumber);
      QString why;
      if (!writePicture(drawing, path, taken, &why)) {
        // This picture was already shown and counted, so m_pictures is then ahead of m_recorded.
        result = {Outcome::FileError,
                  QCoreApplication::translate("LiveScreen", "The picture could not be written to %1: %2")
                      .arg(QDir::toNativeSeparators(path), why),
                  true};
        break;
      }
      ++m_nextNumber;
      ++m_recorded;
      m_lastFile = path;
    }
    // The pause, ended early by stop(); with none, the events pending are still handled before the next scan.
    const int pause = o.pauseMs ? o.pauseMs() : 0;
    if (pause > 0 && !m_stop) {
      QTimer timer;
      timer.setSingleShot(true);
      timer.start(pause);
      s.waitWhile([&] { return timer.isActive() && !m_stop && !s.waitsAborted(); });
    } else {
      s.processPendingEvents();
    }
  }
  qCDebug(lcDisplay).noquote() << "live screen:" << m_pictures << "pictures," << m_recorded << "recorded,"
                               << outcomeName(result.outcome);
  if (result.ok()) result.message = summary();
  return result;
}

void LiveScreen::stop() {
  // A repeated call returns here, so the cancel command goes out once.
  if (!m_running || m_stop) return;
  m_stop = true;
  // Within a scan the receiver must be told; in a pause, waking the wait is enough for it to see
  // m_stop.
  if (m_inScan)
    cancelDisplayScan(m_session);
  else
    m_session.notify();
}

}  // namespace vkt
