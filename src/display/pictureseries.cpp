/*
 * Turns a folder or a numbered file-name pattern into the paths of a run of pictures, and writes
 * one picture to a given path. The factories split a name once into the text before the number,
 * the text after it and a minimum width. path() and nextNumber() both build on these parts, so a
 * name made by one is recognised by the other. writePicture() knows nothing of the series: it
 * takes the format from the path's suffix alone.
 */
#include "display/pictureseries.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/outputfile.h"
#include "common/writefully.h"
#include "display/bmpfile.h"
#include "display/displayimage.h"

namespace vkt {

namespace {

bool endsWithSeparator(const QString& path) {
  return path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator());
}

}  // namespace

// Does not check that the folder exists; fromOutput() does that before coming here. Width and
// format stay at the member defaults, so number 7 gives scan-0007.png.
PictureSeries PictureSeries::inFolder(const QString& folder) {
  PictureSeries s;
  s.m_folder = QDir(folder).absolutePath();
  s.m_before = QStringLiteral("scan-");
  s.m_after = QStringLiteral(".png");
  return s;
}

std::optional<PictureSeries> PictureSeries::fromOutput(const QString& output, QString* why) {
  auto refuse = [why](const QString& text) {
    if (why) *why = text;
    return std::nullopt;
  };
  // A trailing separator marks a folder even when none is there, so the refusal speaks of a
  // missing folder instead of a missing number pattern.
  if (endsWithSeparator(output) || QFileInfo(output).isDir()) {
    if (!QFileInfo(output).isDir())
      return refuse(QCoreApplication::translate("PictureSeries", "the folder %1 does not exist")
                        .arg(QDir::toNativeSeparators(output)));
    return inFolder(output);
  }
  const QFileInfo info(output);
  const QString name = info.fileName();
  // Exactly one width digit after the zero: %04d captures 4, while %4d and %010d do not match.
  static const QRegularExpression number(QStringLiteral("%0([1-9])d"));
  const auto match = number.match(name);
  // Any other % would be taken for a pattern of its own by a user who knows printf.
  if (!match.hasMatch() || name.count(QLatin1Char('%')) != 1)
    return refuse(QCoreApplication::translate(
                      "PictureSeries",
                      "%1 needs exactly one number pattern such as %04d in its file name, or a folder ending in /")
                      .arg(name));
  // Lower-cased for the comparison only; m_after keeps the user's spelling, so .PNG stays .PNG in
  // the files.
  const QString suffix = info.suffix().toLower();
  if (suffix != QLatin1String("png") && suffix != QLatin1String("bmp"))
    return refuse(QCoreApplication::translate("PictureSeries", "%1 must end in .png or .bmp").arg(name));
  const QString folder = info.absolutePath();
  if (!QFileInfo(folder).isDir())
    return refuse(QCoreApplication::translate("PictureSeries", "the folder %1 does not exist")
                      .arg(QDir::toNativeSeparators(folder)));
  PictureSeries s;
  s.m_folder = folder;
  // For shot-%03d-a.png this gives "shot-", "-a.png" and width 3, so picture 12 becomes
  // shot-012-a.png.
  s.m_before = name.left(match.capturedStart());
  s.m_after = name.mid(match.capturedEnd());
  s.m_width = match.captured(1).toInt();
  s.m_png = suffix == QLatin1String("png");
  return s;
}

// The width is a minimum: at width 4, 12345 is written with all five digits.
QString PictureSeries::path(int number) const {
  return QDir(m_folder).filePath(m_before + QStringLiteral("%1").arg(number, m_width, 10, QLatin1Char('0')) + m_after);
}

// Accepts however many digits, so scan-7.png counts as 7 whatever the width. Gaps are not filled:
// 1, 2 and 5 give 6. Digits too large for an int leave ok false and are skipped. Hidden and system
// files are listed too, as their numbers are also taken.
int PictureSeries::nextNumber() const {
  const QRegularExpression mine(
      QStringLiteral("^%1(\\d+)%2$").arg(QRegularExpression::escape(m_before), QRegularExpression::escape(m_after)));
  int highest = 0;
  for (const QString& name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    const auto m = mine.match(name);
    bool ok = false;
    const int n = m.hasMatch() ? m.captured(1).toInt(&ok) : 0;
    if (ok) highest = std::max(highest, n);
  }
  return highest + 1;
}

bool writePicture(const DisplayImage& image, const QString& path, const QDateTime& taken, QString* error) {
  const bool png = QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
  OutputFile file(path);
  bool ok = file.open(QIODevice::WriteOnly);
  if (ok && png) {
    // Encoded apart: the image writer does not tell a file that took only part of it.
    QImage picture = image.image().copy();
    // The fixed offset makes the ISO text carry its distance from UTC; a plain local time would be
    // written without it.
    if (taken.isValid())
      picture.setText(QStringLiteral("Creation Time"),
                      taken.toOffsetFromUtc(taken.offsetFromUtc()).toString(Qt::ISODateWithMs));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    ok = buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG") && writeFully(file, bytes);
  } else if (ok) {
    ok = writeBmp(image, file);
  }
  // Commits only after every earlier step succeeded.
  ok = ok && commitFully(file);
  if (!ok && error) *error = file.errorString();
  return ok;
}

}  // namespace vkt
