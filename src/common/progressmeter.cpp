/*
 * Turns reported unit counts into a percentage, a recent byte rate and a time left. start() resets
 * the count and records a zero sample, and update() adds timed samples and drops those the window
 * no longer needs. bytesPerSecond() works from the oldest and newest samples left, secondsLeft()
 * builds on that rate, and the text methods format both, giving an empty string while a value is
 * unknown.
 */
#include "common/progressmeter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <cmath>

namespace vkt {

qint64 ProgressMeter::steadyMs() {
  // The timer starts on the first call, so readings count from then; only differences between them
  // have meaning.
  static QElapsedTimer since = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return since.elapsed();
}

ProgressMeter::ProgressMeter(Clock clock) : m_clock(clock ? std::move(clock) : Clock(&ProgressMeter::steadyMs)) {}

void ProgressMeter::start(qint64 total, qint64 bytesPerUnit) {
  m_total = total;
  m_bytesPerUnit = std::max<qint64>(1, bytesPerUnit);
  m_done = 0;
  m_started = true;
  m_samples.clear();
  // This zero sample is the baseline that lets the first later update yield a rate.
  m_samples.push_back({m_clock(), 0});
}

void ProgressMeter::update(qint64 done) {
  // An update without start() keeps a total already given through setTotal().
  if (!m_started) start(m_total, m_bytesPerUnit);
  const qint64 now = m_clock();
  // Samples from before a step back would make the difference negative, so the rate stays unknown
  // until a second sample arrives.
  if (done < m_done) m_samples.clear();
  m_done = done;
  // One sample per moment is enough; a burst of updates keeps the latest.
  if (!m_samples.empty() && m_samples.back().ms == now)
    m_samples.back().done = done;
  else
    m_samples.push_back({now, done});
  // Keep one sample at or before the window's start, so that the span stays as long as the window.
  while (m_samples.size() > 2 && now - m_samples[1].ms >= kWindowMs) m_samples.pop_front();
}

int ProgressMeter::percent() const {
  if (m_total <= 0) return 0;
  // Multiplying first keeps the fraction: 1 of 3 gives 33, where dividing first would give 0.
  // Rounding down holds 100 back until done reaches the total.
  return int(std::clamp<qint64>(m_done * 100 / m_total, 0, 100));
}

std::optional<double> ProgressMeter::bytesPerSecond() const {
  if (m_samples.size() < 2) return std::nullopt;
  const Sample& first = m_samples.front();
  const Sample& last = m_samples.back();
  // Up to now, not to the last report: an operation that stalls is seen to slow down.
  const qint64 span = std::max(m_clock(), last.ms) - first.ms;
  // Requiring progress also keeps the rate above zero, which secondsLeft() relies on when it
  // divides by it.
  if (span < kMinSpanMs || last.done <= first.done) return std::nullopt;
  // For example, 3000 one-byte units over 1500 ms give 2000 bytes a second.
  return double(last.done - first.done) * double(m_bytesPerUnit) * 1000.0 / double(span);
}

std::optional<qint64> ProgressMeter::secondsLeft() const {
  const auto rate = bytesPerSecond();
  if (!rate || m_total <= 0) return std::nullopt;
  const double bytesLeft = double(std::max<qint64>(0, m_total - m_done)) * double(m_bytesPerUnit);
  // Rounded up, so 1500 bytes at 1000 a second show 2 s, and 0 appears only when nothing is left.
  return qint64(std::ceil(bytesLeft / *rate));
}

QString ProgressMeter::rateText() const {
  const auto rate = bytesPerSecond();
  return rate ? byteRateText(*rate) : QString();
}

QString ProgressMeter::timeLeftText() const {
  const auto left = secondsLeft();
  // The qualifier is needed because the member of the same name hides the free function.
  return left ? vkt::timeLeftText(*left) : QString();
}

QString ProgressMeter::text() const {
  QStringList parts;
  if (const QString r = rateText(); !r.isEmpty()) parts << r;
  if (const QString t = timeLeftText(); !t.isEmpty()) parts << t;
  return parts.join(QStringLiteral("  "));
}

QString byteRateText(double bytesPerSecond) {
  const QLocale l;
  if (bytesPerSecond < 1000)
    return QCoreApplication::translate("ProgressMeter", "%1 B/s").arg(qRound64(bytesPerSecond));
  // One decimal while it says something (1.2 MB/s), none from 100 on (250 kB/s).
  auto scaled = [&](double v) { return v < 100 ? l.toString(v, 'f', 1) : l.toString(qRound64(v)); };
  if (bytesPerSecond < 1e6)
    return QCoreApplication::translate("ProgressMeter", "%1 kB/s").arg(scaled(bytesPerSecond / 1e3));
  return QCoreApplication::translate("ProgressMeter", "%1 MB/s").arg(scaled(bytesPerSecond / 1e6));
}

QString timeLeftText(qint64 seconds) {
  seconds = std::max<qint64>(0, seconds);
  if (seconds < 60) return QCoreApplication::translate("ProgressMeter", "%1 s left").arg(seconds);
  if (seconds < 3600)
    return QCoreApplication::translate("ProgressMeter", "%1 min %2 s left")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  // Leftover seconds are dropped: 4859 gives 1 h 20 min.
  return QCoreApplication::translate("ProgressMeter", "%1 h %2 min left")
      .arg(seconds / 3600)
      .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

}  // namespace vkt
