/*
 * Keeps the slot images in one byte array beside a set of loaded flags, and moves that array to
 * and from files. The two are separate: bytes can be present without counting as loaded, and a
 * loaded slot can lack its last bytes, so completeness checks look at both.
 */
#include "memory/slotbuffer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "common/fileidentity.h"
#include "common/outputfile.h"
#include "common/writefully.h"

namespace vkt {

// Old bytes stay but no longer count, so after a read that breaks off missingSlots() still names
// the slots that did not arrive.
void SlotBuffer::beginRead() {
  if (m_data.size() < kSlotBufferSize) m_data.append(kSlotBufferSize - m_data.size(), '\0');
  m_data.truncate(kSlotBufferSize);
  m_loaded.reset();
}

// A short image is accepted: 248 bytes for slot 3 fill offsets 512 to 759, and 760 to 767 keep
// what they held. If the buffer ended before 768, the slot is marked loaded, yet image(3) stays
// empty.
bool SlotBuffer::storeImage(int slot, const char* bytes, qsizetype size) {
  if (!validSlot(slot) || size < 0 || size > kSlotImageSize) return false;
  writeAt(offsetOf(slot), QByteArray::fromRawData(bytes, size));
  m_loaded.set(std::size_t(slot - 1));
  return true;
}

// Leaves the loaded flags alone and sets no upper limit. With 100 bytes held, 4 bytes at offset
// 256 make the size 260, and 100 to 255 become zero.
void SlotBuffer::writeAt(qsizetype offset, const QByteArray& bytes) {
  if (offset < 0) return;
  const qsizetype end = offset + bytes.size();
  if (m_data.size() < end) m_data.append(end - m_data.size(), '\0');
  std::memcpy(m_data.data() + offset, bytes.constData(), std::size_t(bytes.size()));
}

void SlotBuffer::replace(const QByteArray& content) {
  m_data = content;
  m_loaded.reset();
  // 600 bytes give 2 whole slots; the other 88 bytes are kept but slot 3 counts as missing. The
  // cap keeps the index inside the bitset.
  const qsizetype whole = std::min<qsizetype>(content.size() / kSlotImageSize, kSlotCount);
  for (qsizetype i = 0; i < whole; ++i) m_loaded.set(std::size_t(i));
}

QByteArray SlotBuffer::image(int slot) const {
  if (!validSlot(slot) || m_data.size() < offsetOf(slot) + kSlotImageSize) return {};
  return m_data.mid(offsetOf(slot), kSlotImageSize);
}

// Empty exactly when isComplete() holds.
QList<int> SlotBuffer::missingSlots() const {
  QList<int> out;
  for (int s = 1; s <= kSlotCount; ++s)
    if (!isLoaded(s) || m_data.size() < offsetOf(s) + kSlotImageSize) out << s;
  return out;
}

QString describeSlots(const QList<int>& numbers) {
  QStringList parts;
  // Each pass takes one run of consecutive numbers, so the list should be ascending: 3, 7, 8, 9
  // gives "3, 7 to 9".
  for (qsizetype i = 0; i < numbers.size();) {
    qsizetype j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (j == i)
      parts << QString::number(numbers[i]);
    else
      parts << QCoreApplication::translate("SlotTransfer", "%1 to %2").arg(numbers[i]).arg(numbers[j]);
    i = j + 1;
  }
  // Counts the numbers, not the parts: "7 to 9" is one part but still needs the plural.
  const bool one = numbers.size() == 1;
  const QString list = parts.join(QStringLiteral(", "));
  return one ? QCoreApplication::translate("SlotTransfer", "slot %1").arg(list)
             : QCoreApplication::translate("SlotTransfer", "slots %1").arg(list);
}

bool writeSlotFile(const QString& path, const QByteArray& content, QString* error) {
  OutputFile f(path);
  if (!f.open(QIODevice::WriteOnly) || !writeFully(f, content) || !commitFully(f)) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

bool readSlotFile(const QString& path, QByteArray* content, QString* error) {
  // A pipe or a device could block the open or never end.
  if (const QString why = notARegularFile(path); !why.isEmpty()) {
    if (error) *error = why;
    return false;
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  // One byte more than the slots tell a longer file, whatever its size says.
  QByteArray data = f.read(kSlotBufferSize + 1);
  // Checked before the size, because a failed read can also return fewer bytes. A file that is
  // merely short is accepted, and content is assigned only on success.
  if (f.error() != QFileDevice::NoError) {
    if (error) *error = f.errorString();
    return false;
  }
  if (data.size() > kSlotBufferSize) {
    if (error)
      *error = QCoreApplication::translate("SlotTransfer",
                                           "it holds more than the %1 bytes of 63 slots (%2 bytes); it "
                                           "is no memory-slot file")
                   .arg(kSlotBufferSize)
                   .arg(QFileInfo(f).size());
    return false;
  }
  *content = std::move(data);
  return true;
}

}  // namespace vkt
