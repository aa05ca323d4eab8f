#pragma once

#include <QLocale>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "memory/slotbuffer.h"

namespace vkt {

// The layout of a 256-byte slot image, declared once. Bytes not named here are not shown and travel
// with the image untouched. Multi-byte fields are little-endian.
namespace slotfield {
inline constexpr int kDigit = 1;  // bits 3..0 slot digit; bits 7..4 flags (1100 once edited)
inline constexpr int kName = 18;  // 17 characters, ended by a zero byte or the field's end
inline constexpr int kNameSize = 17;
inline constexpr int kFilter2 = 45;     // second filter selector 0..7
inline constexpr int kFilter1 = 46;     // first filter selector 0..7
inline constexpr int kOhm = 47;         // flag
inline constexpr int kDb = 48;          // flag
inline constexpr int kKhz = 49;         // flag
inline constexpr int kMode = 51;        // 0..5
inline constexpr int kFrequency = 156;  // signed 32-bit, tenths of the shown unit
inline constexpr int kSigned = 202;     // signed 16-bit
inline constexpr int kUnsigned = 204;   // unsigned 16-bit
inline constexpr unsigned char kEditedDigitFlags = 0xC0;
}  // namespace slotfield

// The grid's columns: column 0 and row 0 are fixed and stay empty; row s shows slot s.
namespace slotcol {
inline constexpr int kName = 1;
inline constexpr int kFrequency = 2;
inline constexpr int kMode = 3;
inline constexpr int kUnsigned = 4;
inline constexpr int kSigned = 5;
inline constexpr int kKhz = 6;
inline constexpr int kOhm = 7;
inline constexpr int kDb = 8;
inline constexpr int kFilter1 = 9;
inline constexpr int kFilter2 = 10;
inline constexpr int kDigit = 11;
inline constexpr int kCount = 12;
inline constexpr int kRowCount = kSlotCount + 1;
// Widths from column 0, and the default row height.
inline constexpr std::array<int, kCount> kWidths = {40, 152, 75, 60, 58, 72, 55, 48, 72, 49, 47, 41};
inline constexpr int kRowHeight = 20;
}  // namespace slotcol

// The grid the slots decode into: the memory page's table, a plain table in tests and vktctl.
class SlotGrid {
 public:
  virtual ~SlotGrid() = default;
  virtual QString cellText(int col, int row) const = 0;
  virtual void setCellText(int col, int row, const QString& text) = 0;
};

// A grid held in memory.
class SlotTable : public SlotGrid {
 public:
  SlotTable() : m_cells(std::size_t(slotcol::kCount * slotcol::kRowCount)) {}
  QString cellText(int col, int row) const override;
  void setCellText(int col, int row, const QString& text) override;

 private:
  std::vector<QString> m_cells;
};

// The texts of one row decoded from a slot image; an empty optional leaves that cell as it was
// (a mode or filter outside its list). Column 0 is never set. Separators come from locale.
using SlotRow = std::array<std::optional<QString>, slotcol::kCount>;
SlotRow decodeSlotColumns(const unsigned char* image, const QLocale& locale = QLocale());
QString formatSlotFrequency(std::int32_t tenths, const QLocale& locale = QLocale());

// Fills row s of the grid from a 256-byte slot image. A slot number outside 1..63 touches nothing.
void decodeSlotImage(const unsigned char* image, int s, SlotGrid& grid, const QLocale& locale = QLocale());

// Names are 8-bit characters; Latin-1 keeps one byte per character on every platform.
QString slotNameFromBytes(const unsigned char* field, int size);

// The editing rules of the grid: which cells may be edited, the check applied while a cell is
// edited, and the commit of an edited name or digit back into the slot buffer.
class SlotEditor {
 public:
  SlotEditor(SlotGrid& grid, SlotBuffer& buffer) : m_grid(grid), m_buffer(buffer) {}

  static bool isEditable(int col) { return col == slotcol::kName || col == slotcol::kDigit; }
  // The cell's text after the edit check: a name is cut to 17 characters; a digit cell keeps only
  // its first character, and only when that is a decimal digit.
  static QString editCheck(int col, const QString& text);

  // selectSlotCell: commits the cell selected before, then remembers (col, row). Returns
  // whether the new cell may be edited.
  bool selectSlotCell(int col, int row);
  // leaveSlotGrid.
  void leaveSlotGrid() { commitSlotCell(); }
  // The text of the cell being edited changed (after editCheck); only such a cell is written back.
  void markEdited() { m_edited = true; }

  // Writes the cell at LastSlotCell into the slot buffer when it is an edited, non-empty name or
  // digit cell. Returns whether something was written.
  bool commitSlotCell();

  int lastCol() const { return m_lastCol; }
  int lastRow() const { return m_lastRow; }

 private:
  SlotGrid& m_grid;
  SlotBuffer& m_buffer;
  int m_lastCol = 0;  // LastSlotCell
  int m_lastRow = 0;
  bool m_edited = false;
};

}  // namespace vkt
