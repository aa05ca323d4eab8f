/*
 * Translates between the raw bytes of a slot image and the texts of a grid row. Decoding covers
 * eleven columns, but only the name and the digit travel back. For those the editor remembers the
 * last selected cell and an edited mark, and writes the cell into the slot buffer when another
 * cell is selected or the grid is left.
 */
#include "memory/slotimage.h"

#include <QCoreApplication>

#include "link/framing.h"

namespace vkt {

namespace {

// The position in each of these lists is the byte value stored in the image, so the order must not
// change.
const char* const kModes[] = {"Auto", "DSB", "LSB", "USB", "SSB", "CW"};
// "AUS": the filter is off.
const char* const kFilters1[] = {"Auto", "1,8M", "3,5M", "7,0M",
                                 "10M",  "14M",  "50M",  QT_TRANSLATE_NOOP("SlotImage", "AUS")};
const char* const kFilters2[] = {"Auto", "170k", "2,0M", "3,8M",
                                 "7,2M", "11M",  "54M",  QT_TRANSLATE_NOOP("SlotImage", "AUS")};

// N comes from the array itself, so the bound follows the list: kModes has six texts, and a value
// of 6 gives no text.
template <std::size_t N>
std::optional<QString> pick(const char* const (&texts)[N], unsigned char value) {
  if (value >= N) return std::nullopt;
  return QCoreApplication::translate("SlotImage", texts[value]);
}

// Row by row: column 2 of row 3 is cell 3 * 12 + 2 = 38. Callers check inGrid first.
std::size_t cellIndex(int col, int row) { return std::size_t(row * slotcol::kCount + col); }
bool inGrid(int col, int row) { return col >= 0 && col < slotcol::kCount && row >= 0 && row < slotcol::kRowCount; }

}  // namespace

QString SlotTable::cellText(int col, int row) const {
  return inGrid(col, row) ? m_cells[cellIndex(col, row)] : QString();
}

void SlotTable::setCellText(int col, int row, const QString& text) {
  if (inGrid(col, row)) m_cells[cellIndex(col, row)] = text;
}

// The grid always groups thousands, also where the locale leaves that off by default (C locale).
static QLocale grouping(QLocale locale) {
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale;
}

// With English separators 7500 becomes "750.0"; at length 5 a comma goes in front, then three
// zeros, at length 9 another comma, then two zeros: "00,000,750.0". Texts already longer than 12
// characters stay as they are.
QString formatSlotFrequency(std::int32_t tenths, const QLocale& l) {
  const QLocale locale = grouping(l);
  // Exact to the tenth for every 32-bit value.
  QString t = locale.toString(double(tenths) / 10.0, 'f', 1);
  // Padded to 12 characters, with a group separator where the next group would begin.
  while (t.size() < 12) t.prepend(t.size() == 5 || t.size() == 9 ? locale.groupSeparator() : QStringLiteral("0"));
  return t;
}

QString slotNameFromBytes(const unsigned char* field, int size) {
  int n = 0;
  while (n < size && field[n] != 0) ++n;
  return QString::fromLatin1(reinterpret_cast<const char*>(field), n);
}

// Reads img up to byte 205 without a length check, so the caller must pass a whole image.
SlotRow decodeSlotColumns(const unsigned char* img, const QLocale& l) {
  using namespace slotfield;
  const QLocale locale = grouping(l);
  SlotRow row;
  row[slotcol::kName] = slotNameFromBytes(img + kName, kNameSize);
  row[slotcol::kFrequency] = formatSlotFrequency(std::int32_t(qFromLittleEndian<quint32>(img + kFrequency)), locale);
  row[slotcol::kMode] = pick(kModes, img[kMode]);
  row[slotcol::kUnsigned] = locale.toString(uint(qFromLittleEndian<quint16>(img + kUnsigned)));
  // Going through int16_t restores the sign: 0xFFFF shows as -1, not 65535. Positive values get
  // their plus sign by hand.
  const int sv = std::int16_t(qFromLittleEndian<quint16>(img + kSigned));
  row[slotcol::kSigned] = (sv > 0 ? QStringLiteral(" +") : QStringLiteral("  ")) + locale.toString(sv);
  row[slotcol::kKhz] = img[kKhz] != 0 ? QStringLiteral(" 1 kHz") : QStringLiteral("75 kHz");
  row[slotcol::kOhm] = img[kOhm] != 0 ? QStringLiteral(" 0 Ohm") : QStringLiteral("50 Ohm");
  row[slotcol::kDb] = img[kDb] != 0 ? QStringLiteral("20 dB") : QStringLiteral(" 0 dB");
  row[slotcol::kFilter1] = pick(kFilters1, img[kFilter1]);
  row[slotcol::kFilter2] = pick(kFilters2, img[kFilter2]);
  // The upper four bits are flags and must not reach the text: 0xC7 shows as 7.
  row[slotcol::kDigit] = QString::number(img[kDigit] & 0x0F);
  return row;
}

void decodeSlotImage(const unsigned char* image, int s, SlotGrid& grid, const QLocale& locale) {
  if (!SlotBuffer::validSlot(s)) return;
  const SlotRow row = decodeSlotColumns(image, locale);
  for (int c = 1; c < slotcol::kCount; ++c)
    if (row[std::size_t(c)]) grid.setCellText(c, s, *row[std::size_t(c)]);
}

QString SlotEditor::editCheck(int col, const QString& text) {
  if (col == slotcol::kName) return text.left(slotfield::kNameSize);
  // Only the ASCII digits pass, because commitSlotCell takes the value from the low four bits of
  // the character code.
  if (col == slotcol::kDigit) {
    const QString t = text.left(1);
    return (!t.isEmpty() && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9')) ? t : QString();
  }
  return text;
}

bool SlotEditor::selectSlotCell(int col, int row) {
  // Must come first, as the commit still needs the old column and row.
  commitSlotCell();
  m_lastCol = col;
  m_lastRow = row;
  // Also drops an edit the commit refused, such as an emptied cell; the buffer then keeps its old
  // bytes.
  m_edited = false;
  return isEditable(col);
}

bool SlotEditor::commitSlotCell() {
  const int c = m_lastCol, r = m_lastRow;
  // Row 0, the initial value, is no valid slot, so nothing is written before a first selection.
  if (!m_edited || !SlotBuffer::validSlot(r)) return false;
  const QString text = m_grid.cellText(c, r);
  if (text.isEmpty()) return false;
  const qsizetype base = SlotBuffer::offsetOf(r);
  if (c == slotcol::kName) {
    // The name field never reaches byte 35, however long the cell's text.
    const QString padded = text.left(slotfield::kNameSize).leftJustified(slotfield::kNameSize, QLatin1Char(' '));
    // The blanks overwrite what is left of a longer old name, and the grid gets the same padded
    // text as the buffer.
    m_grid.setCellText(c, r, padded);
    m_buffer.writeAt(base + slotfield::kName, padded.toLatin1());
  } else if (c == slotcol::kDigit) {
    // The character 7 is 0x37; its low bits give 7, and with the flags 0xC7 is stored. For slot 2
    // that is byte 256 + 1 = 257.
    const auto code = unsigned(text[0].unicode());
    m_buffer.writeAt(base + slotfield::kDigit, QByteArray(1, char((code & 0x0F) | slotfield::kEditedDigitFlags)));
  } else {
    return false;
  }
  m_edited = false;
  return true;
}

}  // namespace vkt
