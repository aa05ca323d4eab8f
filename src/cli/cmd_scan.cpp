#include <QBuffer>
#include <QFileInfo>

#include "cli/cli.h"
#include "common/writefully.h"
#include "display/bmpfile.h"
#include "display/displayimage.h"
#include "display/displayscan.h"
#include "display/scanarea.h"
#include "common/streamfile.h"
#include "common/writefully.h"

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
    progress(withRate(Vktctl::tr("Column: %1 of %2").arg(column).arg(a.w), m_meter));
  }
  void setProgress(int) override {}
  void setImageShown(bool) override {}
  void setScanRunning(bool) override {}
  int currentWidth() const override { return m_fields.area().w; }

 private:
  const AreaFields& m_fields;
  ProgressMeter m_meter;
};

}  // namespace

int cmdScan(Context& ctx, const Args& args) {
  const QString output = args.value("output");
  if (output.isEmpty()) return args.usageError(Vktctl::tr("-o FILE.bmp is required"));
  if (QFileInfo(output).isDir()) return args.usageError(Vktctl::tr("-o names a folder: give the picture's file name"));
  // The bitmap exactly as File > Save writes it, or PNG; the suffix says which.
  const QString suffix = QFileInfo(output).suffix().toLower();
  const bool png = suffix == QLatin1String("png");
  if (!png && suffix != QLatin1String("bmp"))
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
