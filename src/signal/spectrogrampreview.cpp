#include "signal/spectrogrampreview.h"

#include <QFile>
#include <QThread>

#include "signal/signalinput.h"
#include "signal/spectrogram.h"

namespace vkt {

namespace {
// Short transforms: the preview is small, and they keep the time resolution of short recordings.
constexpr int kPreviewFft = 512;
}  // namespace

SpectrogramPreview::SpectrogramPreview(QObject* parent) : QObject(parent) {}

SpectrogramPreview::~SpectrogramPreview() { cancel(); }

void SpectrogramPreview::cancel() {
  ++m_job;
  if (m_cancel) m_cancel->store(true);
  stopThread();
}

void SpectrogramPreview::stopThread() {
  if (!m_thread) return;
  // A cancelled computation stops at its next piece of the file: a short wait.
  m_thread->wait();
  delete m_thread;
  m_thread = nullptr;
}

void SpectrogramPreview::start(const QString& wavPath, int width, int height) {
  cancel();
  const int job = m_job;
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  m_cancel = cancelled;
  // Everything the thread reports is handed to this object's thread and dropped there unless it is
  // still the latest job.
  auto post = [this, job](auto f) {
    QMetaObject::invokeMethod(
        this,
        [this, job, f] {
          if (job == m_job) f();
        },
        Qt::QueuedConnection);
  };
  m_thread = QThread::create([=, this] {
    // A pipe or a device is refused before anything is opened: the thread must never block.
    QString error;
    const std::optional<SignalInput> input = openSignalInput(wavPath, &error);
    QFile in(input ? input->samplesPath : QString());
    if (!input || !in.open(QIODevice::ReadOnly)) {
      const QString why = input ? in.errorString() : error;
      post([=, this] {
        stopThread();
        Q_EMIT failed(wavPath, why);
      });
      return;
    }
    SpectrogramOptions options;
    options.fftSize = kPreviewFft;
    options.maxRows = std::max(1, height);
    int shown = -1;
    QString why;
    std::optional<Spectrogram> s = computeSpectrogram(in, input->layout, options, &why, [&](qint64 done, qint64 total) {
      if (cancelled->load()) return false;
      const int percent = total > 0 ? int(done * 100 / total) : 100;
      if (percent != shown) {
        shown = percent;
        post([=, this] { Q_EMIT progress(percent); });
      }
      return true;
    });
    if (cancelled->load()) return;
    if (!s) {
      post([=, this] {
        stopThread();
        Q_EMIT failed(wavPath, why);
      });
      return;
    }
    Picture picture{wavPath, renderSpectrogramPlot(*s, width, height), s->sampleRate, s->seconds(),
                    input->centreHz, std::make_shared<const Spectrogram>(std::move(*s))};
    post([=, this] {
      stopThread();
      Q_EMIT finished(picture);
    });
  });
  m_thread->start(QThread::LowPriority);
}

}  // namespace vkt
