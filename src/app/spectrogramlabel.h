#pragma once

#include <QLabel>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "signal/spectrogram.h"

namespace vkt {

// The Recorder page's spectrogram preview: the picture, scaled to the room there is, that tells what lies
// under the pointer (frequency, time, level) and opens full size on a click.
class SpectrogramLabel : public QLabel {
  Q_OBJECT
 public:
  SpectrogramLabel(QSize preferred, QWidget* parent = nullptr);
  QSize sizeHint() const override { return m_preferred; }
  QSize minimumSizeHint() const override { return {200, 56}; }
  // The hint text wraps, but the box's height is its own: a label that wraps would ask the layout for the
  // height of its picture at each width, and a wide spectrogram would leave it a strip.
  bool hasHeightForWidth() const override { return false; }

  // The values behind the picture shown (none: a hint text, no readout).
  void setSpectrogram(std::shared_ptr<const Spectrogram> s, std::optional<std::int64_t> centreHz, QString title);
  void clearSpectrogram();
  bool hasSpectrogram() const { return m_spectrogram != nullptr; }
  // What lies under the widget's point p; empty outside the picture.
  QString readoutAt(const QPoint& p) const;
  // The picture with its axes and colour scale, as large as it is.
  QImage fullSizeImage() const;

  // Opens the full-size picture: a window of its own unless replaced (tests).
  std::function<void(const QImage& picture, const QString& title)> openFullSize;

 Q_SIGNALS:
  // The readout changed (empty: the pointer left the picture).
  void readout(const QString& text);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QSize m_preferred;
  std::shared_ptr<const Spectrogram> m_spectrogram;
  std::optional<std::int64_t> m_centreHz;
  QString m_title;
};

}  // namespace vkt
