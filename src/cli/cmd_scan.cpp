#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <limits>

#include "cli/cli.h"
#include "cli/interrupt.h"
#include "common/outputfile.h"
#include "common/streamfile.h"
#include "common/writefully.h"
#include "display/bmpfile.h"
#include "display/displayimage.h"
#include "display/displayscan.h"
#include "display/pictureseries.h"
#include "display/scanarea.h"

namespace vkt::cli {

namespace {

// The Display Copy page on a terminal: the column counter as progress.
class TerminalScanView : public ScanView {
 public:
  explicit TerminalScanView(const AreaFields& fields) : m_fields(fields) {}
  void setColumnCounter(int column) override {
    const ScanArea& a = m_fields.area();
    // Column 0 is the start (and the receiver's word that it accepted): the rate starts there.
    if (column == 0) m_meter.start(a.w, expectedColumnLength(a.h));
    m_meter.update(column);
    if (!progressLine().due()) return;
    QString text = withRate(Vktctl::tr("Column: %1 of %2").arg(column).arg(a.w), m_meter);
    if (m_pictures > 1) text += QStringLiteral("  ") + Vktctl::tr("picture %1 of %2").arg(m_picture).arg(m_pictures);
    progress(text);
  }
  // Which picture of a series runs now (1-based) and how many there are.
  void setPicture(int picture, int pictures) {
    m_picture = picture;
    m_pictures = pictures;
  }
  void setProgress(int) override {}
  void setImageShown(bool) override {}
  void setScanRunning(bool) override {}
  int currentWidth() const override { return m_fields.area().w; }

 private:
  const AreaFields& m_fields;
  ProgressMeter m_meter;
  int m_picture = 1, m_pictures = 1;
};

// Waits until `ms` have passed or Ctrl+C was pressed; false for Ctrl+C. Frames that arrive meanwhile are
// routed as ever (nothing runs).
bool pause(Session& session, qint64 ms) {
  if (ms > 0 && !Interrupts::stopped()) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(int(std::min<qint64>(ms, std::numeric_limits<int>::max())));
    session.waitWhile([&] { return timer.isActive() && !Interrupts::stopped(); });
  }
  return !Interrupts::stopped();
}

// --count: the scan again and again, each picture saved under the next number as soon as it is complete.
int scanSeries(Context& ctx, const PictureSeries& series, int count, double everySeconds, DisplayImage& image,
               const AreaFields& fields) {
  if (const int rc = ctx.connect(); rc != kOk) return rc;
  TerminalScanView view(fields);
  int number = series.nextNumber();
  int saved = 0;
  QElapsedTimer since;
  since.start();
  const QString pictures = count == 1 ? Vktctl::tr("picture") : Vktctl::tr("pictures");
  for (int i = 0; i < count; ++i) {
    // Starts are `every` apart from the first; a scan that took longer is followed at once.
    if (i > 0 && !pause(*ctx.session, qint64(everySeconds * 1000.0 * i) - since.elapsed())) break;
    if (Interrupts::stopped()) break;
    view.setPicture(i + 1, count);
    const Result scan = runDisplayScan(*ctx.session, image, fields.area(), view);
    if (scan.outcome == Outcome::Cancelled || Interrupts::stopped()) break;
    if (!scan.ok()) {
      err(Vktctl::tr("Picture %1 of %2 was not taken; %3 %4 saved.").arg(i + 1).arg(count).arg(saved).arg(pictures));
      showResult(ctx.prompter, scan);
      return exitCode(scan);
    }
    const QString path = series.path(number);
    QString why;
    if (!writePicture(image, path, QDateTime::currentDateTime(), &why)) {
      err(Vktctl::tr("scan: cannot write %1: %2").arg(QDir::toNativeSeparators(path), why));
      err(Vktctl::tr("%1 of %2 %3 saved.").arg(saved).arg(count).arg(pictures));
      return kFailed;
    }
    ++number;
    ++saved;
    outFile(path);
  }
  if (saved < count) {
    err(Vktctl::tr("Stopped by Ctrl+C: %1 of %2 %3 saved.").arg(saved).arg(count).arg(pictures));
    return kCancelled;
  }
  err(Vktctl::tr("All %1 %2 saved.").arg(count).arg(pictures));
  return kOk;
}

}  // namespace

int cmdScan(Context& ctx, const Args& args) {
  const QString output = args.value("output");
  if (output.isEmpty()) return args.usageError(Vktctl::tr("-o FILE.bmp is required"));
  // A series: checked in full before anything is sent.
  std::optional<PictureSeries> series;
  int count = 0;
  double every = 0;
  if (args.isSet("count")) {
    bool ok = false;
    count = args.value("count").toInt(&ok);
    if (!ok || count < 1)
      return args.usageError(Vktctl::tr("--count takes a whole number from 1 on, not %1").arg(args.value("count")));
    if (args.isSet("every")) {
      every = args.value("every").toDouble(&ok);
      if (!ok || !(every >= 0) || every > 86400)
        return args.usageError(Vktctl::tr("--every takes seconds from 0 to 86400, not %1").arg(args.value("every")));
    }
    QString why;
    series = PictureSeries::fromOutput(output, &why);
    if (!series) return args.usageError(why);
  } else if (args.isSet("every")) {
    return args.usageError(Vktctl::tr("--every needs --count"));
  }
  if (!series && QFileInfo(output).isDir())
    return args.usageError(Vktctl::tr("-o names a folder: give the picture's file name (or --count)"));
  // The bitmap exactly as File > Save writes it, or PNG; the suffix says which.
  const QString suffix = QFileInfo(output).suffix().toLower();
  const bool png = suffix == QLatin1String("png");
  if (!series && !png && suffix != QLatin1String("bmp"))
    return args.usageError(Vktctl::tr("-o takes a file name ending in .bmp or .png, not %1").arg(output));

  // The page's fields: the preset first, then X, Y, W and H in that order, each through its clamp.
  AreaFields fields;
  if (args.isSet("preset")) {
    const auto preset = presetFromName(args.value("preset"));
    if (!preset) return args.usageError(Vktctl::tr("unknown preset %1").arg(args.value("preset")));
    fields.applyPreset(*preset);
  }
  // A repeated --area is applied in turn, as a user types one area after another: the way to move a
  // small area far from (0, 0), since X and Y are clamped against the width and height before them.
  for (const QString& value : args.values("area")) {
    const QStringList parts = value.split(QLatin1Char(','));
    int values[4] = {};
    bool ok = parts.size() == 4;
    for (int i = 0; ok && i < 4; ++i) values[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return args.usageError(Vktctl::tr("--area takes four whole numbers X,Y,W,H, not %1").arg(value));
    const AreaField order[] = {AreaField::X, AreaField::Y, AreaField::W, AreaField::H};
    for (int i = 0; i < 4; ++i) fields.set(order[i], values[i]);
  }
  DisplayImage image;
  if (args.isSet("frame")) {
    QString hex = args.value("frame");
    if (hex.startsWith(QLatin1Char('#'))) hex.remove(0, 1);
    bool ok = hex.size() == 6;
    const uint rgb = ok ? hex.toUInt(&ok, 16) : 0;
    if (!ok)
      return args.usageError(
          Vktctl::tr("--frame takes a colour RRGGBB in hexadecimal, not %1").arg(args.value("frame")));
    image.setFrameRgb(rgb);
    const QSize control = fields.controlSize();
    image.fillControl(control.width(), control.height());
  }

  if (series) return scanSeries(ctx, *series, count, every, image, fields);

  // A folder that is not there is a wrong argument; one the system will not write into is a failed write.
  const QString folder = QFileInfo(output).absolutePath();
  if (!QFileInfo::exists(folder)) return args.usageError(Vktctl::tr("the folder %1 does not exist").arg(folder));
  if (!QFileInfo(folder).isDir()) return args.usageError(Vktctl::tr("%1 is not a folder").arg(folder));
  if (const int rc = refuseSpecialOutputs(QStringLiteral("scan"), {output}); rc != kOk) return rc;
  // Opened before the scan so that a bad path fails at once; only a complete scan is committed (put in
  // place whole, without waiting for the disk: a picture can be taken again).
  StreamFile file(output);
  if (!file.open(QIODevice::WriteOnly)) {
    err(Vktctl::tr("scan: cannot write %1: %2").arg(file.fileName(), file.errorString()));
    return kFailed;
  }

  if (const int rc = ctx.connect(); rc != kOk) return rc;
  const ScanArea& a = fields.area();
  TerminalScanView view(fields);
  const Result scan = runDisplayScan(*ctx.session, image, a, view);
  showResult(ctx.prompter, scan);
  if (!scan.ok()) return exitCode(scan);
  bool written = false;
  if (png) {
    // Encoded apart: the image writer does not tell a file that took only part of it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    written = buffer.open(QIODevice::WriteOnly) && image.image().save(&buffer, "PNG") && writeFully(file, bytes);
  } else {
    written = writeBmp(image, file);
  }
  if (!written || !file.commit()) {
    err(Vktctl::tr("scan: cannot write %1: %2").arg(file.fileName(), file.errorString()));
    return kFailed;
  }
  // The path on stdout is the data; the scan's own result stays the last line on stderr.
  outFile(file.fileName());
  return kOk;
}

}  // namespace vkt::cli
