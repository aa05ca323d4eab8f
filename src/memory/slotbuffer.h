#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <bitset>

#include "link/wire.h"

namespace vkt {

// The slot buffer: the images of slots 1 to 63, slot s at offset (s - 1) * 256, and which slots
// hold an image that really came from the receiver or a file. Empty at start.
class SlotBuffer {
 public:
  const QByteArray& data() const { return m_data; }
  qsizetype size() const { return m_data.size(); }
  static qsizetype offsetOf(int slot) { return qsizetype(slot - 1) * kSlotImageSize; }
  static bool validSlot(qint64 slot) { return slot >= 1 && slot <= kSlotCount; }

  // A read: the buffer becomes 16128 bytes long, keeping what it held; no slot counts as loaded.
  void beginRead();
  // Stores bytes at slot's place (the rest of the image stays as it was) and marks the slot loaded.
  // A slot outside 1..63 is refused.
  bool storeImage(int slot, const char* bytes, qsizetype size);
  // Writes bytes at offset, lengthening the buffer with zeros where needed.
  void writeAt(qsizetype offset, const QByteArray& bytes);
  // The content of an opened file; the slots it holds whole count as loaded.
  void replace(const QByteArray& content);

  // The 256-byte image of slot s, or an empty array when the buffer does not hold all of it.
  QByteArray image(int slot) const;
  bool isLoaded(int slot) const { return validSlot(slot) && m_loaded.test(std::size_t(slot - 1)); }
  int loadedCount() const { return int(m_loaded.count()); }
  // All 63 images are there and each came from the receiver or a file.
  bool isComplete() const { return loadedCount() == kSlotCount && m_data.size() >= kSlotBufferSize; }
  QList<int> missingSlots() const;

 private:
  QByteArray m_data;
  std::bitset<kSlotCount> m_loaded;
};

// "slot 4" or "slots 3, 7 to 9, 12": slot numbers for messages.
QString describeSlots(const QList<int>& numbers);

// The memory-slot file: the slot buffer byte for byte. Saving replaces the file atomically; on
// failure error holds the system's text and nothing on disk changed.
bool writeSlotFile(const QString& path, const QByteArray& content, QString* error);
// Reading takes at most the 16128 bytes a slot file can hold: a longer file (or a pipe, a device, a
// folder) is refused without reading more, and error says why.
bool readSlotFile(const QString& path, QByteArray* content, QString* error);

}  // namespace vkt
