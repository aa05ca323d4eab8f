/*
 * Fills the receiver's memory slots with demo images and answers the slot read and write commands.
 * Reads carry no slot number: a counter in MemorySim picks the slot and wraps round after the last
 * one. Writes name their slot and replace its image in the array that reads are served from, so a
 * stored slot comes back when its turn comes again. The fault fields are consulted on each command
 * and can be set after installMemory.
 */
#include "memory_sim.h"

#include "link/framing.h"
#include "simdevice.h"

namespace vktsim {

namespace {
constexpr int kSlots = vkt::kSlotCount;
constexpr int kImage = vkt::kSlotImageSize;
constexpr int kRecordImageBytes = 248;
constexpr int kWriteSize = vkt::kSlotWriteSize;

const char* const kNames[] = {"Radio Nord",  "Wetterdienst", "Seefunk 16", "Flugfunk",   "Amateur 40m",
                              "Zeitzeichen", "Kurzwelle 1",  "Marine SSB", "Relais Ost", "Notruf",
                              "Antenna",     "Bakenfunk",    "Rundfunk 2", "Hafenfunk",  "CW Bake"};

}  // namespace

// s counts from 1; 0 would index before kNames. The pattern goes in first and the known fields
// overwrite it, so the order matters. Bytes 248 to 255 stay zero, as a record has no room for
// them.
QByteArray demoSlotImage(int s) {
  QByteArray b(kImage, '\0');
  // Bytes the grid does not show carry a pattern, so that tests see them travel untouched.
  for (int i = 0; i < kRecordImageBytes; ++i) b[i] = char((s * 7 + i * 13) & 0xFF);
  b[1] = char(0xC0 | (s % 10));
  const QByteArray name =
      s <= int(std::size(kNames)) ? QByteArray(kNames[s - 1]) : QByteArray("Kanal ") + QByteArray::number(s);
  for (int i = 0; i < 17; ++i) b[18 + i] = i < name.size() ? name[i] : '\0';
  b[45] = char(s % 8);
  b[46] = char((s + 3) % 8);
  b[47] = char(s % 2);
  b[48] = char((s / 2) % 2);
  b[49] = char((s / 4) % 2);
  b[51] = char(s % 6);
  qToLittleEndian<quint32>(70500 + s * 123457, b.data() + 156);
  // Signed and centred on slot 32, so that both signs occur: slot 1 gives -1147, slot 32 gives 0,
  // slot 63 gives 1147.
  qToLittleEndian<quint16>(std::uint16_t(std::int16_t((s - 32) * 37)), b.data() + 202);
  qToLittleEndian<quint16>(s * 1000, b.data() + 204);
  return b;
}

QByteArray demoSlotImages() {
  QByteArray all;
  for (int s = 1; s <= kSlots; ++s) all += demoSlotImage(s);
  return all;
}

QByteArray slotRecord(std::uint32_t slot, const QByteArray& image) {
  QByteArray r;
  vkt::appendLe32(r, vkt::record::kSlot);
  vkt::appendLe32(r, slot);
  r += image.left(kRecordImageBytes);
  if (r.size() < kImage) r.append(kImage - r.size(), '\0');
  return r;
}

// The handlers keep references to d and m, so both have to live as long as a command can arrive.
void installMemory(SimDevice& d, MemorySim& m) {
  m.images = demoSlotImages();
  d.setHandler(vkt::cmd::kSlotRead, {[](const QByteArray&) { return 1; },
                      [&d, &m](const QByteArray&) {
                        const int n = m.requestCount % kSlots + 1;
                        m.requestCount = n;
                        // silentFrom needs its > 0 test, as n >= 0 would silence all reads; the
                        // equality tests need none because n is at least 1.
                        if (n == m.silentAt || (m.silentFrom > 0 && n >= m.silentFrom)) return;
                        if (n == m.terminalAt) {
                          d.sendPayload(wordRecord(m.terminalCode));
                          return;
                        }
                        const std::uint32_t number = n == m.badNumberAt ? m.badNumber : std::uint32_t(n);
                        QByteArray r = slotRecord(number, m.images.mid((n - 1) * kImage, kImage));
                        if (n == m.wrongSizeAt) r.append(4, '\0');
                        d.sendPayload(r);
                      }});
  d.setHandler(vkt::cmd::kSlotWrite, {[](const QByteArray&) { return kWriteSize; },
                      [&d, &m](const QByteArray& cmd) {
                        const int s = std::uint8_t(cmd[1]);
                        // Tested before the store: a write that is ignored or refused leaves the
                        // old image in place.
                        if (m.silentWrites) return;
                        if (s == m.terminalAt) {
                          d.sendPayload(wordRecord(m.terminalCode));
                          return;
                        }
                        if (s < 1 || s > kSlots) {
                          d.sendPayload(wordRecord(6));  // the receiver's "bad data" refusal
                          return;
                        }
                        m.images.replace((s - 1) * kImage, kImage, cmd.mid(4, kImage));
                        d.sendPayload(wordRecord(0));
                      }});
}

}  // namespace vktsim

namespace vktsim {

// Sets the one field and leaves the others as they are, so calls with different kinds add up. Text
// without exactly one colon keeps ok false and is refused.
bool applySlotFault(MemorySim& m, const QString& fault) {
  const QStringList parts = fault.split(QLatin1Char(':'));
  bool ok = false;
  const int n = parts.size() == 2 ? parts[1].toInt(&ok) : 0;
  if (!ok || n < 1 || n > kSlots) return false;
  if (parts[0] == QLatin1String("silent"))
    m.silentAt = n;
  else if (parts[0] == QLatin1String("terminal"))
    m.terminalAt = n;
  else if (parts[0] == QLatin1String("size"))
    m.wrongSizeAt = n;
  else if (parts[0] == QLatin1String("number"))
    m.badNumberAt = n;
  else
    return false;
  return true;
}

}  // namespace vktsim
