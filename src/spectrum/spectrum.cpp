#include "spectrum/spectrum.h"

#include <QCoreApplication>
#include <algorithm>

namespace vkt {

namespace {
QString stepLevel(const QString& text, int step) {
  bool ok = false;
  const int level = text.toInt(&ok);
  // Text that is no number starts just outside the lower end, so both directions give 1: 2 - 1 or
  // 0 + 1.
  const int from = ok ? level : (step < 0 ? kMinLevel + 1 : kMinLevel - 1);
  return QString::number(std::clamp(from + step, kMinLevel, kMaxLevel));
}
}  // namespace

QString levelAfterMinus(const QString& text) { return stepLevel(text, -1); }
QString levelAfterPlus(const QString& text) { return stepLevel(text, +1); }

AudioChoice listAudioDevices(const AudioDeviceSource& source) {
  AudioChoice c;
  c.items << QCoreApplication::translate("Spectrum", kNoAudioDevice);
  const QStringList names = source.outputDeviceNames();
  c.items += names;
  // The extra entry holds index 0, so the count of names is the last device's index.
  c.selected = int(names.size());
  return c;
}

}  // namespace vkt
