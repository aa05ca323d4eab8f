#include <QCommandLineParser>
#include <QSaveFile>

#include "cli/cli.h"
#include "display/bmpfile.h"
#include "display/displayimage.h"
#include "display/displayscan.h"
#include "display/scanarea.h"

namespace vkt::cli {

namespace {

const char* const kScanUsage =
    "usage: scan [--preset full-vga|full-wvga|diagram-vga|diagram-wvga] [--area X,Y,W,H] [--frame RRGGBB] -o FILE.bmp";

// The Display Copy page on a terminal: the column counter as progress.
class TerminalScanView : public ScanView {
 public:
  explicit TerminalScanView(const AreaFields& fields) : m_fields(fields) {}
  void setColumnCounter(int column) override {
    progress(QStringLiteral("Column: %1 of %2").arg(column).arg(m_fields.area().w));
  }
  void setProgress(int) override {}
  void setImageShown(bool) override {}
  void setScanRunning(bool) override {}
  int currentWidth() const override { return m_fields.area().w; }

 private:
  const AreaFields& m_fields;
};

int usage(const QString& why) {
  err(QStringLiteral("scan: %1").arg(why));
  err(QString::fromLatin1(kScanUsage));
  return kUsage;
}

}  // namespace

int cmdScan(Context& ctx, const QStringList& args) {
  QCommandLineParser parser;
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
  const QCommandLineOption presetOpt(QStringLiteral("preset"), QStringLiteral("Area preset."), QStringLiteral("NAME"));
  const QCommandLineOption areaOpt(QStringLiteral("area"), QStringLiteral("Area X,Y,W,H."), QStringLiteral("X,Y,W,H"));
  const QCommandLineOption frameOpt(QStringLiteral("frame"), QStringLiteral("Frame colour."), QStringLiteral("RRGGBB"));
  const QCommandLineOption outOpt(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                  QStringLiteral("Bitmap file."), QStringLiteral("FILE.bmp"));
  parser.addOptions({presetOpt, areaOpt, frameOpt, outOpt});
  if (!parser.parse(QStringList{QStringLiteral("scan")} + args)) return usage(parser.errorText());
  if (!parser.positionalArguments().isEmpty())
    return usage(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
  if (!parser.isSet(outOpt) || parser.value(outOpt).isEmpty()) return usage(QStringLiteral("-o FILE.bmp is required"));

  // The page's fields: the preset first, then X, Y, W and H in that order, each through its clamp.
  AreaFields fields;
  if (parser.isSet(presetOpt)) {
    const auto preset = presetFromName(parser.value(presetOpt));
    if (!preset) return usage(QStringLiteral("unknown preset %1").arg(parser.value(presetOpt)));
    fields.applyPreset(*preset);
  }
  // A repeated --area is applied in turn, as a user types one area after another: the way to move a
  // small area far from (0, 0), since X and Y are clamped against the width and height before them.
  for (const QString& value : parser.values(areaOpt)) {
    const QStringList parts = value.split(QLatin1Char(','));
    int values[4] = {};
    bool ok = parts.size() == 4;
    for (int i = 0; ok && i < 4; ++i) values[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return usage(QStringLiteral("--area takes four whole numbers X,Y,W,H, not %1").arg(value));
    const AreaField order[] = {AreaField::X, AreaField::Y, AreaField::W, AreaField::H};
    for (int i = 0; i < 4; ++i) fields.set(order[i], values[i]);
  }
  DisplayImage image;
  if (parser.isSet(frameOpt)) {
    QString hex = parser.value(frameOpt);
    if (hex.startsWith(QLatin1Char('#'))) hex.remove(0, 1);
    bool ok = hex.size() == 6;
    const uint rgb = ok ? hex.toUInt(&ok, 16) : 0;
    if (!ok)
      return usage(QStringLiteral("--frame takes a colour RRGGBB in hexadecimal, not %1").arg(parser.value(frameOpt)));
    image.setFrameRgb(rgb);
    const QSize control = fields.controlSize();
    image.fillControl(control.width(), control.height());
  }

  // Opened before the scan so that a bad path fails at once; only a complete scan is committed.
  QSaveFile file(parser.value(outOpt));
  if (!file.open(QIODevice::WriteOnly)) {
    err(QStringLiteral("scan: cannot write %1: %2").arg(file.fileName(), file.errorString()));
    return kUsage;
  }

  if (const int rc = ctx.connect(); rc != kOk) return rc;
  ctx.session->setRecorderShown(false);
  const ScanArea& a = fields.area();
  TerminalScanView view(fields);
  if (const Result scan = RunDisplayScan(*ctx.session, image, a, view); !scan.ok()) return exitCode(scan);
  if (!writeBmp(image, file) || !file.commit()) {
    err(QStringLiteral("scan: cannot write %1: %2").arg(file.fileName(), file.errorString()));
    return kFailed;
  }
  out(QStringLiteral("%1: area %2,%3,%4,%5 saved").arg(file.fileName()).arg(a.x).arg(a.y).arg(a.w).arg(a.h));
  return kOk;
}

}  // namespace vkt::cli
