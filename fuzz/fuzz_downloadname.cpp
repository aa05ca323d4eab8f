// The download's file name over arbitrary list entries, as records from the receiver and as any
// text at all: the name must be a plain file name (no separator, no control character, not "." or
// ".."), and the target path built from it must lie directly in the chosen folder. Arbitrary names
// handed to the target path builder either stay in the folder or are refused.
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "recorder/entry.h"

namespace {

const QString& folder() {
  static const QString f = QDir::cleanPath(QDir::temp().absoluteFilePath(QStringLiteral("vkt-fuzz-folder")));
  return f;
}

void checkName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) std::abort();
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() >= 0x7F) std::abort();
  const QString path = vkt::targetPathIn(folder(), name);
  if (path.isEmpty() || QFileInfo(path).absolutePath() != folder() || QFileInfo(path).fileName() != name) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int row = data[0] | (data[1] & 1) << 8;  // rows 0..511: past the last one a download may fetch
  data += 2;
  size -= 2;

  // The entry as the receiver's 32-byte record carries it.
  unsigned char record[vkt::recrec::kListEntrySize] = {};
  std::memcpy(record + 4, data, std::min<std::size_t>(size, vkt::recrec::kListEntryTextBytes));
  const QString fromRecord = vkt::entryTextFromRecord(record);
  if (fromRecord.isEmpty() || fromRecord.size() > vkt::recrec::kListEntryTextBytes) std::abort();
  // And as any text of any length.
  std::u16string units(size / 2, u'\0');
  std::memcpy(units.data(), data, units.size() * 2);
  const QString anyText = QString::fromStdU16String(units);

  for (const QString& entry : {fromRecord, anyText}) {
    for (const bool decode : {true, false}) {
      checkName(vkt::downloadFileName(row, entry, decode));
      (void)vkt::decodeCaptionFor(entry);
    }
  }
  // Any name at all: refused, or a path directly inside the folder.
  const QString path =
      vkt::targetPathIn(folder(), QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!path.isEmpty() && QFileInfo(path).absolutePath() != folder()) std::abort();
  return 0;
}
