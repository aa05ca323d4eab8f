/*
 * Turns the counts of a running operation into one line of text. The meter takes in every update,
 * but the text is rebuilt only when the refresh interval has passed or the total is reached.
 */
#include "app/progressnote.h"

#include <QLocale>

namespace vkt {

namespace {

QString bytesText(qint64 bytes) { return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat); }

}  // namespace

ProgressNote::ProgressNote(QWidget* parent, ProgressMeter::Clock clock)
    : QLabel(parent), m_clock(clock ? clock : ProgressMeter::Clock(&ProgressMeter::steadyMs)), m_meter(m_clock) {
  setAlignment(Qt::AlignHCenter);
  setTextFormat(Qt::PlainText);
}

void ProgressNote::start(qint64 total, qint64 bytesPerUnit, Unit unit) {
  m_unit = unit;
  m_bytesPerUnit = std::max<qint64>(1, bytesPerUnit);
  m_meter.start(total, m_bytesPerUnit);
  // No time is stamped here, so the first update after a start is shown however soon it comes.
  m_shownAt = -1;
  show(currentText());
}

void ProgressNote::update(qint64 done) {
  // Without a start the total counts as unknown (0), so a byte amount appears without "of".
  if (!m_meter.started()) m_meter.start(0, m_bytesPerUnit);
  m_meter.update(done);
  const qint64 now = m_clock();
  const bool end = m_meter.total() > 0 && done >= m_meter.total();
  // Text set at 1000 ms: an update at 1200 reaches only the meter, one at 1250 is shown.
  if (!end && m_shownAt >= 0 && now - m_shownAt < kRefreshMs) return;
  m_shownAt = now;
  show(currentText());
}

void ProgressNote::reset() {
  m_meter = ProgressMeter(m_clock);
  m_shownAt = -1;
  show({});
}

QString ProgressNote::currentText() const {
  if (!m_meter.started()) return {};
  const qint64 done = m_meter.done(), total = m_meter.total();
  QString amount;
  switch (m_unit) {
    case Unit::Bytes:
      // Units become bytes only here: 3 of 10 units of 1000 bytes read as 3000 of 10000 bytes.
      amount = total > 0 ? tr("%1 of %2").arg(bytesText(done * m_bytesPerUnit), bytesText(total * m_bytesPerUnit))
                         : bytesText(done * m_bytesPerUnit);
      break;
    case Unit::Columns:
      amount = tr("%1 of %2 columns").arg(done).arg(total);
      break;
    case Unit::Slots:
      amount = tr("%1 of %2 slots").arg(done).arg(total);
      break;
  }
  QStringList parts;
  if (m_amountShown) parts << amount;
  if (const QString r = m_meter.rateText(); !r.isEmpty()) parts << r;
  // At the end the time left says nothing.
  if (const QString t = m_meter.timeLeftText(); !t.isEmpty() && (total <= 0 || done < total)) parts << t;
  return parts.join(QStringLiteral("  \u00b7  "));
}

}  // namespace vkt
