/*
 * Turns the receiver's list entries into text and derives from that text what a copy needs: the
 * type code, the frequency, the check box caption, the file name and the path. The text is read by
 * position, and the other readings start from the place of the type code. A name is first composed
 * from the entry alone; once the recording's header is known, its format byte picks the extension
 * instead. Nothing here keeps state between calls.
 */
#include "recorder/entry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/fileidentity.h"
#include "recorder/decoder.h"

namespace vkt {

QString entryTextFromRecord(const unsigned char* record) {
  const auto* text = reinterpret_cast<const char*>(record + 4);
  int len = 0;
  while (len < recrec::kListEntryTextBytes && text[len] != '\0') ++len;
  // The copy refuses an empty entry as a row that does not exist, so a received entry without text
  // must not be empty.
  if (len == 0) return QStringLiteral(" ");
  return QString::fromLatin1(text, len);
}

int typeCodePosition(const QString& entry) { return entry.size() >= 6 && entry.at(5) == QLatin1Char(' ') ? 7 : 6; }

QString typeCode(const QString& entry) {
  const int t = typeCodePosition(entry);
  // With the code at position 7, six characters give "", while seven ending in "S" give "S" padded
  // to "S ", which the exact comparisons with "S " and "T " rely on.
  if (entry.size() < t) return {};
  return entry.mid(t - 1, 2).leftJustified(2, QLatin1Char(' '));
}

QString frequencyText(const QString& entry) {
  const int t = typeCodePosition(entry);
  // Position t+10 counted from 1 is index t+9: a type code at 7 puts the frequency at index 16. A
  // shorter entry yields an empty piece, not an error.
  QString f = entry.mid(t + 9);
  qsizetype lead = 0;
  while (lead < f.size() && f.at(lead) == QLatin1Char(' ')) ++lead;
  f.remove(0, lead);
  f.remove(QLatin1Char(','));
  return f;
}

QString decodeCaptionFor(const QString& entry) {
  // The null string makes selectRow() leave the caption alone.
  if (entry.isEmpty()) return {};
  const QString code = typeCode(entry);
  if (code.startsWith(QLatin1Char('S'))) return QCoreApplication::translate("Recorder", "Decompress to BMP");
  if (code.startsWith(QLatin1Char('T'))) return QCoreApplication::translate("Recorder", "Save to TXT");
  return QCoreApplication::translate("Recorder", "Decompress to WAV");
}

bool goesToDisplayCopy(const QString& entry, bool decode) { return decode && typeCode(entry) == QLatin1String("S "); }

namespace {

QString sampleRatePiece(const QString& code) {
  if (code == QLatin1String("B3")) return QStringLiteral("327680Spls_");
  if (code == QLatin1String("B2")) return QStringLiteral("163840Spls_");
  if (code == QLatin1String("B1")) return QStringLiteral("81920Spls_");
  if (code == QLatin1String("A ")) return QStringLiteral("40960Spls_");
  return {};
}

// Only characters that mean the same on every file system and can form no path.
bool isNameChar(QChar c) {
  // Spelled out as ASCII ranges because the entry is Latin-1 and may hold accented letters, which
  // QChar's own letter test would accept.
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'.' || u == u'-' ||
         u == u'_';
}

QString safeNamePiece(const QString& text) {
  QString out;
  for (const QChar c : text)
    if (isNameChar(c)) out += c;
  return out;
}

}  // namespace

QString downloadFileName(int row, const QString& entry, bool decode) {
  const QString code = typeCode(entry);
  if (goesToDisplayCopy(entry, decode)) return QStringLiteral("File%1_").arg(row + 1) + sampleRatePiece(code);
  const QString name = downloadBaseName(row, entry);
  if (!decode) return name + QStringLiteral(".HEX");
  return name + (code == QLatin1String("T ") ? QStringLiteral(".TXT") : QStringLiteral(".WAV"));
}

QString downloadBaseName(int row, const QString& entry) {
  return QStringLiteral("File%1_").arg(row + 1) + sampleRatePiece(typeCode(entry)) +
         safeNamePiece(frequencyText(entry)) + QStringLiteral("Hz");
}

QString contentExtension(const QString& entry, bool decode, std::uint8_t flags) {
  if (!decode) return QStringLiteral(".HEX");
  // Audio, and a value outside the listed formats, reaches the .WAV below.
  switch (recordingFormat(flags)) {
    case RecordingFormat::Image:
      return QStringLiteral(".BMP");
    case RecordingFormat::RawWords:
      return typeCode(entry) == QLatin1String("T ") ? QStringLiteral(".TXT") : QStringLiteral(".HEX");
    case RecordingFormat::Audio:
    case RecordingFormat::AudioBit5:
      break;
  }
  return QStringLiteral(".WAV");
}

QString savedFileName(int row, const QString& entry, bool decode, std::uint8_t flags) {
  return downloadBaseName(row, entry) + contentExtension(entry, decode, flags);
}

QString screenImageFileName(int row, const QString& entry) {
  return downloadBaseName(row, entry) + QStringLiteral(".BMP");
}

bool isPortableFileName(const QString& fileName) {
  // The trailing dot rule also refuses "." and "..", whose characters would all pass.
  if (fileName.isEmpty() || fileName.endsWith(QLatin1Char('.'))) return false;
  for (const QChar c : fileName)
    if (!isNameChar(c)) return false;
  // Windows opens the device, not a file, for these names, whatever follows the first dot.
  const QString stem = fileName.section(QLatin1Char('.'), 0, 0).toUpper();
  // Anchored at both ends: "con.tar.HEX" has the stem "CON" and is refused, while "COM10" passes.
  static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"));
  return !device.match(stem).hasMatch();
}

QString targetPathIn(const QString& folder, const QString& fileName) {
  if (!isPortableFileName(fileName)) return {};
  const QString path = fullPath(folder + QLatin1Char('/') + fileName);
  // Checked on the finished path, as a second barrier after the name's characters; callers must
  // treat the empty result as a refusal.
  if (!liesDirectlyIn(path, folder)) return {};
  return path;
}

}  // namespace vkt
