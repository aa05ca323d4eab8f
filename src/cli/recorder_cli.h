#pragma once

#include "cli/cli.h"
#include "recorder/recorder.h"
#include "recorder/recorderupload.h"

namespace vkt::cli {

// The Recorder page on a terminal: the progress line, everything else silent.
class TerminalRecorderView : public RecorderView, public UploadView {
 public:
  QString label;  // what the progress line is about
  void setProgress(int percent) override { show(percent); }
  void setUploadProgress(int percent) override { show(percent); }
  void setCompressionText(const QString& text) override { m_rate = text; }
  void setCopiedBytes(qint64 done, qint64 total) override { measure(done, total); }
  void setUploadedBytes(qint64 done, qint64 total) override { measure(done, total); }

 private:
  void show(int percent) {
    // A bar that starts again is a new phase (the SigMF pair after the copy): its rate is its own.
    if (percent < m_last) m_meter.start(0);
    if (percent == m_last) return;
    m_last = percent;
    QString text = QStringLiteral("%1 %2%").arg(label).arg(percent);
    if (!m_rate.isEmpty()) text += QStringLiteral("  ") + m_rate;
    progress(withRate(text, m_meter));
  }
  void measure(qint64 done, qint64 total) {
    if (!m_meter.started() || done < m_meter.done()) m_meter.start(total);
    m_meter.setTotal(total);
    m_meter.update(done);
  }
  int m_last = -1;
  QString m_rate;
  ProgressMeter m_meter;
};

}  // namespace vkt::cli
