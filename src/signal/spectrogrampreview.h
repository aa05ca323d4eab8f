#pragma once

// The Recorder page's spectrogram preview, computed on a thread of its own so that the window never
// waits for it: start() returns at once, progress() follows the file, and finished() or failed()
// arrive on the owner's thread. A new start() drops the one before it; only the latest reports.

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "signal/plotimage.h"
#include "signal/spectrogram.h"

class QThread;

namespace vkt {

class SpectrogramPreview : public QObject {
  Q_OBJECT
 public:
  struct Picture {
    QString path;
    PlotImage plot;  // the coloured plot alone, at the size asked for
    std::uint32_t sampleRate = 0;
    double seconds = 0;
    std::optional<std::int64_t> centreHz;  // from the file name
    // The values behind the plot, for a readout under the pointer and the full-size picture.
    std::shared_ptr<const Spectrogram> spectrogram;
  };

  explicit SpectrogramPreview(QObject* parent = nullptr);
  // Stops a computation still running and waits for its thread.
  ~SpectrogramPreview() override;

  // Computes the preview of a WAV file at width x height pixels. Never waits for the file.
  void start(const QString& wavPath, int width, int height);
  // Drops the running computation, if any; nothing more is reported for it.
  void cancel();
  bool running() const { return m_thread != nullptr; }

 Q_SIGNALS:
  void progress(int percent);
  void finished(const vkt::SpectrogramPreview::Picture& picture);
  void failed(const QString& path, const QString& why);

 private:
  void stopThread();

  QThread* m_thread = nullptr;
  std::shared_ptr<std::atomic<bool>> m_cancel;
  int m_job = 0;  // the latest start(); reports of earlier ones are dropped
};

}  // namespace vkt

Q_DECLARE_METATYPE(vkt::SpectrogramPreview::Picture)
