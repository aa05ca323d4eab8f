#pragma once

#include <QElapsedTimer>
#include <QString>

#include "common/progressmeter.h"

namespace vkt::cli {

// vktctl's one progress line on stderr, shared by every long operation. It is drawn only when stderr is a
// terminal, redrawn in place there; VKT_PROGRESS=1 asks for it on any stderr (as plain lines, for logs);
// --quiet turns it off whatever else is set. Messages on stdout and stderr clear it first.
class ProgressLine {
 public:
  // Decides once, from --quiet, the terminal test and VKT_PROGRESS.
  void configure(bool quiet);
  bool enabled() const { return m_enabled; }
  // Shows text unless it repeats the last one or the last one went out too recently to be read.
  void show(const QString& text);
  // Whether show() would draw now: a caller that makes its text for every block or column makes it only then.
  bool due() const;
  // Shows "label NN%", computed from done and total.
  void showPercent(const QString& label, qint64 done, qint64 total);
  // Erases a line drawn in place; the next message starts at the line's beginning.
  void clear();

 private:
  bool m_enabled = false;
  bool m_inPlace = false;  // a terminal: one line redrawn; otherwise one line per update
  bool m_drawn = false;
  QString m_last;
  QElapsedTimer m_since;
};

// The process-wide line.
ProgressLine& progressLine();

// Shorthand for progressLine().show(text).
void progress(const QString& text);

// text, then the meter's rate and time left as far as it knows them: "Row 3 45%  1.2 MB/s  3 s left".
QString withRate(const QString& text, const ProgressMeter& meter);

}  // namespace vkt::cli
