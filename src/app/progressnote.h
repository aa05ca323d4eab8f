#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <functional>

#include "common/progressmeter.h"

namespace vkt {

// The line under a progress bar: done of total, the rate and the time left as far as they are known
// ("193 kB of 387 kB  ·  1.2 MB/s  ·  3 s left"). Its text changes at most a few times a second; the end at once.
class ProgressNote : public QLabel {
  Q_OBJECT
 public:
  enum class Unit { Bytes, Columns, Slots };
  static constexpr int kRefreshMs = 250;

  explicit ProgressNote(QWidget* parent = nullptr, ProgressMeter::Clock clock = {});

  // A new run: `total` units (0: not known yet) of `bytesPerUnit` bytes.
  void start(qint64 total, qint64 bytesPerUnit, Unit unit);
  void setTotal(qint64 total) { m_meter.setTotal(total); }
  void update(qint64 done);
  // Nothing shown (a new operation that has not begun).
  void reset();
  const ProgressMeter& meter() const { return m_meter; }
  // The text the note would show now.
  QString currentText() const;
  // Shows the text somewhere else instead (a bar's own text where the page has no room for a line).
  void setShowIn(std::function<void(const QString&)> show) { m_showIn = std::move(show); }
  // Without the amount done (where a counter beside it shows that): the rate and the time left only.
  void setAmountShown(bool shown) { m_amountShown = shown; }

 private:
  ProgressMeter::Clock m_clock;
  ProgressMeter m_meter;
  Unit m_unit = Unit::Bytes;
  qint64 m_bytesPerUnit = 1;
  qint64 m_shownAt = -1;  // the clock when the text was last set
  std::function<void(const QString&)> m_showIn;
  bool m_amountShown = true;
  void show(const QString& text) {
    if (m_showIn)
      m_showIn(text);
    else
      setText(text);
  }
};

}  // namespace vkt
