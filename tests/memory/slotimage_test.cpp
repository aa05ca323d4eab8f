/*
 * Checks how a 256-byte slot image becomes the text of one grid row, and how edits in the grid
 * travel back into the slot buffer. The decoding tests build an image field by field, decode it
 * into a row and read the cells. The editor tests follow a fixed sequence: select a cell, change
 * its text, mark it as edited, then leave it, and only the leaving writes to the buffer. Offsets
 * are spelled out as numbers there, so a moved field makes them fail.
 */
#include <gtest/gtest.h>

#include <functional>

#include "memory/slotimage.h"
#include "slotview.h"

using namespace vkt;

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);  // "." groups, "," decimals

// Starts as zeros, so fields a case does not set decode as zero, flags as off and the name as
// empty. The setters return the image so that calls can be chained.
struct Image {
  QByteArray b = QByteArray(kSlotImageSize, '\0');
  Image& u8(int at, int v) {
    b[at] = char(v);
    return *this;
  }
  // Low byte first, and negative values come out in two's complement: -12 is 0xFFF4 and is stored
  // as F4 FF.
  Image& le16(int at, int v) { return u8(at, v & 0xFF).u8(at + 1, (v >> 8) & 0xFF); }
  // 1234567 is 0x12D687 and is stored as 87 D6 12 00.
  Image& le32(int at, std::int64_t v) { return le16(at, int(v & 0xFFFF)).le16(at + 2, int((v >> 16) & 0xFFFF)); }
  Image& name(const QByteArray& n) {
    // No terminator is added: a shorter name ends at the zeros already there, while one of 17
    // characters fills the field to its last byte.
    b.replace(slotfield::kName, n.size(), n);
    return *this;
  }
  const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(b.constData()); }
};

struct DecodeCase {
  const char* what;
  std::function<void(Image&)> fill;
  int col;
  QString expected;
};

TEST(DecodeSlotImage, ColumnsTable) {
  using namespace slotfield;
  // Frequencies count tenths: 70500 is 7.050,0 and is filled up on the left to 00.007.050,0. A
  // negative value keeps its minus behind the filling zeros, and the largest one is wider than the
  // usual shape and is not cut. Signed numbers carry their own leading blanks, one before a plus
  // and two before a minus or a zero. Flags count as on for values other than 1 too, as the 9
  // shows, and the digit is the low four bits, so 0xC5 gives 5 and 0x3F gives 15.
  const DecodeCase cases[] = {
      {"frequency example 1", [](Image& i) { i.le32(kFrequency, 1234567); }, slotcol::kFrequency, "00.123.456,7"},
      {"frequency example 2", [](Image& i) { i.le32(kFrequency, 70500); }, slotcol::kFrequency, "00.007.050,0"},
      {"frequency zero", [](Image&) {}, slotcol::kFrequency, "00.000.000,0"},
      {"frequency full width", [](Image& i) { i.le32(kFrequency, 2147483647); }, slotcol::kFrequency, "214.748.364,7"},
      {"frequency negative", [](Image& i) { i.le32(kFrequency, -1234567); }, slotcol::kFrequency, "00-123.456,7"},
      {"unsigned max", [](Image& i) { i.le16(kUnsigned, 65535); }, slotcol::kUnsigned, "65.535"},
      {"signed zero", [](Image&) {}, slotcol::kSigned, "  0"},
      {"signed positive", [](Image& i) { i.le16(kSigned, 12); }, slotcol::kSigned, " +12"},
      {"signed thousand", [](Image& i) { i.le16(kSigned, 1000); }, slotcol::kSigned, " +1.000"},
      {"signed negative", [](Image& i) { i.le16(kSigned, -12); }, slotcol::kSigned, "  -12"},
      {"signed minimum", [](Image& i) { i.le16(kSigned, -32768); }, slotcol::kSigned, "  -32.768"},
      {"mode CW", [](Image& i) { i.u8(kMode, 5); }, slotcol::kMode, "CW"},
      {"filter 1 AUS", [](Image& i) { i.u8(kFilter1, 7); }, slotcol::kFilter1, "AUS"},
      {"filter 1 1,8M", [](Image& i) { i.u8(kFilter1, 1); }, slotcol::kFilter1, "1,8M"},
      {"filter 2 170k", [](Image& i) { i.u8(kFilter2, 1); }, slotcol::kFilter2, "170k"},
      {"kHz flag off", [](Image&) {}, slotcol::kKhz, "75 kHz"},
      {"kHz flag on", [](Image& i) { i.u8(kKhz, 9); }, slotcol::kKhz, " 1 kHz"},
      {"Ohm flag on", [](Image& i) { i.u8(kOhm, 1); }, slotcol::kOhm, " 0 Ohm"},
      {"Ohm flag off", [](Image&) {}, slotcol::kOhm, "50 Ohm"},
      {"dB flag on", [](Image& i) { i.u8(kDb, 1); }, slotcol::kDb, "20 dB"},
      {"dB flag off", [](Image&) {}, slotcol::kDb, " 0 dB"},
      {"digit C5", [](Image& i) { i.u8(kDigit, 0xC5); }, slotcol::kDigit, "5"},
      {"digit 3F", [](Image& i) { i.u8(kDigit, 0x3F); }, slotcol::kDigit, "15"},
      {"name ended by zero", [](Image& i) { i.name("ABC"); }, slotcol::kName, "ABC"},
      {"name of 17 without zero", [](Image& i) { i.name("ABCDEFGHIJKLMNOPQ").u8(35, 'Z'); }, slotcol::kName,
       "ABCDEFGHIJKLMNOPQ"},
      {"name in 8-bit characters",
       [](Image& i) {
         // 0xFC is ü in Latin-1; read as UTF-8 the byte would be invalid and the letter lost.
         i.name(
             "M\xfc"
             "nchen");
       },
       slotcol::kName, QStringLiteral("München")},
  };
  for (const auto& c : cases) {
    Image img;
    c.fill(img);
    // A new grid for each case, so text from the case before cannot satisfy the checks on row 6
    // and column 0.
    SlotTable grid;
    decodeSlotImage(img.data(), 7, grid, kGerman);
    EXPECT_EQ(grid.cellText(c.col, 7), c.expected) << c.what;
    EXPECT_EQ(grid.cellText(c.col, 6), QString()) << c.what << ": only row 7 changes";
    EXPECT_EQ(grid.cellText(0, 7), QString()) << c.what << ": column 0 stays empty";
  }
}

TEST(DecodeSlotImage, SeparatorsFollowTheLocaleAndAlwaysGroup) {
  // The C locale normally leaves group separators out, so the formatter has to ask for them
  // itself.
  EXPECT_EQ(formatSlotFrequency(1234567, QLocale::c()), "00,123,456.7");
  EXPECT_EQ(formatSlotFrequency(70500, QLocale(QLocale::English, QLocale::UnitedStates)), "00,007,050.0");
}

TEST(DecodeSlotImage, ModesAndFiltersOutOfRangeKeepTheCell) {
  SlotTable grid;
  Image known;
  known.u8(slotfield::kMode, 3).u8(slotfield::kFilter1, 4).u8(slotfield::kFilter2, 6);
  decodeSlotImage(known.data(), 2, grid, kGerman);
  Image unknown;
  // Filter code 8 is the first one past the table, since 7 still decodes as AUS.
  unknown.u8(slotfield::kMode, 7).u8(slotfield::kFilter1, 8).u8(slotfield::kFilter2, 255).name("Neu");
  decodeSlotImage(unknown.data(), 2, grid, kGerman);
  EXPECT_EQ(grid.cellText(slotcol::kMode, 2), "USB");
  EXPECT_EQ(grid.cellText(slotcol::kFilter1, 2), "10M");
  EXPECT_EQ(grid.cellText(slotcol::kFilter2, 2), "54M");
  EXPECT_EQ(grid.cellText(slotcol::kName, 2), "Neu");  // the other columns still change
}

TEST(DecodeSlotImage, SlotNumbersOutsideTheGridTouchNothing) {
  SlotTable grid;
  Image img;
  img.name("X");
  // 0 and 64 lie directly beside the valid range of 1 to 63. The name in the image would make a
  // stray row visible.
  for (int s : {0, -1, 64, 1000}) decodeSlotImage(img.data(), s, grid, kGerman);
  for (int r = 0; r < slotcol::kRowCount; ++r) EXPECT_EQ(grid.cellText(slotcol::kName, r), QString()) << r;
}

TEST(SlotEditor, EditCheckTable) {
  struct Case {
    int col;
    // Names are cut to 17 characters. For the digit column only the first character counts: 73
    // keeps the 7, but x7 gives nothing, because the check does not search further for a digit.
    QString typed, kept;
  } const cases[] = {
      {slotcol::kName, "Antenna", "Antenna"},
      {slotcol::kName, "ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQ"},
      {slotcol::kDigit, "7", "7"},
      {slotcol::kDigit, "73", "7"},
      {slotcol::kDigit, "x", ""},
      {slotcol::kDigit, "x7", ""},
      {slotcol::kDigit, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SlotEditor::editCheck(c.col, c.typed), c.kept) << c.typed.toStdString();
  for (int col = 0; col < slotcol::kCount; ++col)
    EXPECT_EQ(SlotEditor::isEditable(col), col == slotcol::kName || col == slotcol::kDigit) << col;
}

// The grid and slot buffer of the page, and a user who selects, types and moves on.
struct EditFixture {
  SlotTable grid;
  SlotBuffer buffer;
  // Must stay below grid and buffer: members are built in the order of declaration, and the editor
  // works on both.
  SlotEditor editor{grid, buffer};
  // The 0x55 filling makes untouched bytes recognisable in the checks.
  EditFixture() { buffer.replace(QByteArray(kSlotBufferSize, '\x55')); }
  void type(int col, int row, const QString& text) {
    // Selecting comes first because it commits the cell edited before; marking comes last so that
    // the mark belongs to the new text.
    editor.selectSlotCell(col, row);
    grid.setCellText(col, row, SlotEditor::editCheck(col, text));
    editor.markEdited();
  }
};

TEST(SlotEditor, NameIsPaddedAndCommittedOnTheNextSelection) {
  EditFixture f;
  f.type(slotcol::kName, 3, "Antenna");
  // Slot 3 starts at 2 * 256 = 512 and the name at byte 18 of the image, hence 530.
  EXPECT_EQ(f.buffer.data().mid(530, 17), QByteArray(17, '\x55')) << "nothing written while editing";
  f.editor.selectSlotCell(slotcol::kFrequency, 3);
  // The padding to 17 characters appears in the grid as well as in the buffer, so both hold the
  // same text after the commit.
  EXPECT_EQ(f.grid.cellText(slotcol::kName, 3), "Antenna          ");
  EXPECT_EQ(f.buffer.data().mid(530, 17), QByteArray("Antenna          "));
  EXPECT_EQ(f.buffer.data()[547], '\x55') << "byte 35 of the image is not the name's";
  EXPECT_EQ(f.buffer.data()[529], '\x55');
}

TEST(SlotEditor, DigitCommittedWhenLeavingTheGrid) {
  EditFixture f;
  f.type(slotcol::kDigit, 1, "7");
  f.editor.leaveSlotGrid();
  // Byte 1 of slot 1 held 0x55. The digit fills the low half and the high half is set to C, not
  // kept from the old byte.
  EXPECT_EQ(std::uint8_t(f.buffer.data()[1]), 0xC7);
}

TEST(SlotEditor, NothingWrittenForEmptiedLetterUneditedOrRowZero) {
  EditFixture f;
  const QByteArray before = f.buffer.data();
  f.type(slotcol::kDigit, 1, "a");  // emptied by the check
  f.editor.leaveSlotGrid();
  f.grid.setCellText(slotcol::kDigit, 2, "15");  // decoded, selected, not edited
  // Moving through a decoded cell must not write it back: 15 is a valid decoded value but not a
  // single digit.
  f.editor.selectSlotCell(slotcol::kDigit, 2);
  f.editor.selectSlotCell(slotcol::kName, 2);
  f.grid.setCellText(slotcol::kName, 2, "ABC");
  f.editor.selectSlotCell(slotcol::kFrequency, 2);
  // Row 0 has no slot behind it, so even a properly marked edit there is dropped.
  f.type(slotcol::kName, 0, "Header");
  f.editor.leaveSlotGrid();
  EXPECT_EQ(f.buffer.data(), before);
}

TEST(SlotEditor, CommitLengthensAShortBufferAndOverlongTextStaysInTheField) {
  SlotTable grid;
  SlotBuffer buffer;
  SlotEditor editor(grid, buffer);
  editor.selectSlotCell(slotcol::kName, 2);
  grid.setCellText(slotcol::kName, 2, QString(30, QLatin1Char('N')));  // set without the edit check
  editor.markEdited();
  EXPECT_TRUE(editor.commitSlotCell());
  // The buffer was empty and grows just far enough: one image for slot 1, 18 bytes up to the name
  // of slot 2 and its 17 characters, 291 in all. The gap is filled with zeros.
  EXPECT_EQ(buffer.size(), 256 + 18 + 17);
  EXPECT_EQ(buffer.data().mid(256 + 18), QByteArray(17, 'N'));
  EXPECT_EQ(buffer.data().left(256 + 18), QByteArray(256 + 18, '\0'));
  EXPECT_FALSE(buffer.isLoaded(2)) << "an edit alone does not make a slot image";
}

}  // namespace
