/*
 * Draws progress on stderr, with due() limiting how often text goes out. Nothing is shown until
 * configure() has enabled the line.
 */
#include "cli/progress.h"

#include "cli/console.h"

#include <cstdio>

namespace vkt::cli {

namespace {

// A terminal line is redrawn at most this often (a transfer reports every block); a log gets a line a second.
constexpr qint64 kTerminalIntervalMs = 100;
constexpr qint64 kLogIntervalMs = 1000;

}  // namespace

void ProgressLine::configure(bool quiet) {
  m_inPlace = console::stderrIsTerminal();
  m_enabled = !quiet && (m_inPlace || qEnvironmentVariableIntValue("VKT_PROGRESS") == 1);
}

bool ProgressLine::due() const {
  const qint64 interval = m_inPlace ? kTerminalIntervalMs : kLogIntervalMs;
  // An invalid timer means nothing was shown since the start or the last clear(), so the next text
  // goes out at once.
  return m_enabled && (!m_since.isValid() || m_since.elapsed() >= interval);
}

void ProgressLine::show(const QString& text) {
  // A text dropped here is not kept for later: on a terminal, one that comes 40 ms after the last
  // draw is lost unless the caller shows it again.
  if (!due() || text == m_last) return;
  m_last = text;
  m_since.start();
  if (m_inPlace) {
    console::write(console::Stream::Err, QLatin1Char('\r') + text + QStringLiteral("\033[K"));
    m_drawn = true;
  } else {
    console::write(console::Stream::Err, text + QLatin1Char('\n'));
  }
}

void ProgressLine::showPercent(const QString& label, qint64 done, qint64 total) {
  // Rounds down, so 999 of 1000 gives 99; a total of zero gives 0 instead of a division by zero.
  const qint64 percent = total > 0 ? done * 100 / total : 0;
  show(QStringLiteral("%1 %2%").arg(label).arg(percent));
}

void ProgressLine::clear() {
  if (m_drawn) {
    console::write(console::Stream::Err, QStringLiteral("\r\033[K"));
    m_drawn = false;
  }
  // Forgetting text and time lets the same text be drawn again right after a message.
  m_last.clear();
  m_since.invalidate();
}

ProgressLine& progressLine() {
  static ProgressLine line;
  return line;
}

void progress(const QString& text) { progressLine().show(text); }

QString withRate(const QString& text, const ProgressMeter& meter) {
  const QString rate = meter.text();
  return rate.isEmpty() ? text : text + QStringLiteral("  ") + rate;
}

}  // namespace vkt::cli
