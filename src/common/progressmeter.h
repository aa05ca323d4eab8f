#pragma once

#include <QString>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <optional>

namespace vkt {

// How far a long operation is, how fast it goes and how long it still takes, from the progress it reports.
// The rate is taken over the last few seconds (an erase pause or a slow stretch fades out of it), and it and
// the time left are known only once the operation has moved for a moment: a guess from the first block
// would jump about. Pure apart from the clock, which tests replace.
class ProgressMeter {
 public:
  // Milliseconds on a steady clock.
  using Clock = std::function<qint64()>;

  // The system's steady clock, the default.
  static qint64 steadyMs();
  explicit ProgressMeter(Clock clock = {});

  // A new run of `total` units (0: not known yet) of `bytesPerUnit` bytes each; done is 0.
  void start(qint64 total, qint64 bytesPerUnit = 1);
  // The total learnt after the start (a recording's length from its header).
  void setTotal(qint64 total) { m_total = total; }
  // Units done so far. A value below the last one starts the rate afresh (the same bar shows a new phase).
  void update(qint64 done);

  qint64 done() const { return m_done; }
  qint64 total() const { return m_total; }
  bool started() const { return m_started; }
  // 0..100; 0 while the total is not known.
  int percent() const;
  // Bytes a second over the recent stretch; none until it spans long enough.
  std::optional<double> bytesPerSecond() const;
  // Whole seconds still to go at that rate; none while the rate or the total is not known.
  std::optional<qint64> secondsLeft() const;

  // "1.2 MB/s", "850 B/s"; empty while the rate is not known.
  QString rateText() const;
  // "3 s left", "2 min 05 s left", "1 h 20 min left"; empty while not known.
  QString timeLeftText() const;
  // The rate and the time left with two spaces between, as far as known; empty when neither is.
  QString text() const;

  // The shortest stretch a rate is taken over, and the longest one looked back on.
  static constexpr qint64 kMinSpanMs = 700;
  static constexpr qint64 kWindowMs = 5000;

 private:
  struct Sample {
    qint64 ms;
    qint64 done;
  };
  Clock m_clock;
  qint64 m_total = 0;
  qint64 m_bytesPerUnit = 1;
  qint64 m_done = 0;
  bool m_started = false;
  std::deque<Sample> m_samples;
};

// The rate and the time left as texts, for anything that knows them some other way.
QString byteRateText(double bytesPerSecond);
QString timeLeftText(qint64 seconds);

}  // namespace vkt
