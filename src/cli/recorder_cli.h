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

 private:
  void show(int percent) {
    if (percent == m_last) return;
    m_last = percent;
    progress(QStringLiteral("%1 %2%  %3").arg(label).arg(percent).arg(m_rate));
  }
  int m_last = -1;
  QString m_rate;
};

}  // namespace vkt::cli
