/*
 * Checks the text side of the Recorder: how a list entry becomes a type code, a download file
 * name, a target path and a button caption, and how the 32-byte list record and the 3-byte
 * download request are laid out. No receiver is involved; the functions are called directly with
 * literal input. The parameterized cases run an entry through the whole chain, feeding the name
 * from downloadFileName into targetPathIn, so a name that could leave the folder fails there. The
 * remaining tests cover the edges of single functions.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include "recorder/entry.h"
#include "recorder/recorder.h"

using namespace vkt;

struct NameCase {
  const char* entry;
  // Counts from 0, while the number in the file name counts from 1: row 255 gives File256.
  int row;
  bool decode;
  const char* code;
  const char* name;
  const char* caption;
};

class DownloadNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DownloadNames, TypeCodeNameAndCaption) {
  const NameCase& c = GetParam();
  const QString entry = QString::fromLatin1(c.entry);
  EXPECT_EQ(typeCode(entry), QLatin1String(c.code));
  EXPECT_EQ(downloadFileName(c.row, entry, c.decode), QLatin1String(c.name));
  EXPECT_EQ(decodeCaptionFor(entry), QLatin1String(c.caption));
  // Whatever the entry holds, the name is one plain file name inside the folder.
  QTemporaryDir dir;
  const QString path = targetPathIn(dir.path(), downloadFileName(c.row, entry, c.decode));
  // This must stop the case: the folder comparison below means nothing for an empty path, which is
  // how targetPathIn refuses a name.
  ASSERT_FALSE(path.isEmpty());
  EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(dir.path()).absolutePath());
}

// The digits after "Hz_"-free prefixes come from the entry's tail with the commas dropped:
// "145,500,000" becomes 145500000Hz. Only A and B codes add a sample count, doubling from A's
// 40960 to B3's 327680. A decoded S entry ends at the underscore, with neither Hz nor extension.
INSTANTIATE_TEST_SUITE_P(
    Entries, DownloadNames,
    ::testing::Values(
        // Five-digit field: the type code at position 7.
        NameCase{"00001 A  0:12:01 145,500,000", 0, true, "A ", "File1_40960Spls_145500000Hz.WAV", "Decompress to WAV"},
        NameCase{"00003 A  0:12:03   7,055,000", 2, false, "A ", "File3_40960Spls_7055000Hz.HEX", "Decompress to WAV"},
        NameCase{"00004 B1 0:12:04 7,055,000", 3, true, "B1", "File4_81920Spls_7055000Hz.WAV", "Decompress to WAV"},
        NameCase{"00007 B2 0:12:07 28,450,000", 6, true, "B2", "File7_163840Spls_28450000Hz.WAV", "Decompress to WAV"},
        // Four-digit field: the type code at position 6.
        NameCase{"1234 B3 0:12:10 433,920,000", 9, true, "B3", "File10_327680Spls_433920000Hz.WAV",
                 "Decompress to WAV"},
        NameCase{"0013 S  0:12:13", 12, true, "S ", "File13_", "Decompress to BMP"},
        NameCase{"0013 S  0:12:13", 12, false, "S ", "File13_Hz.HEX", "Decompress to BMP"},
        NameCase{"00014 T  0:12:14", 13, true, "T ", "File14_Hz.TXT", "Save to TXT"},
        NameCase{"00014 T  0:12:14", 13, false, "T ", "File14_Hz.HEX", "Save to TXT"},
        // The name before the header arrives; raw words make it .HEX then (SavedFileRules).
        NameCase{"00015 R  0:12:15   1,000", 14, true, "R ", "File15_1000Hz.WAV", "Decompress to WAV"},
        // An entry that ends inside or before the type code.
        NameCase{"12345 S", 0, true, "S ", "File1_", "Decompress to BMP"},
        NameCase{"12", 0, true, "", "File1_Hz.WAV", "Decompress to WAV"},
        // Hostile texts: separators, parent references, control and reserved characters vanish.
        NameCase{"00001 A  0:12:01 ../../etc/x", 0, true, "A ", "File1_40960Spls_....etcxHz.WAV", "Decompress to WAV"},
        NameCase{"00001 A  0:12:01 ..\\..\\a:b", 0, false, "A ", "File1_40960Spls_....abHz.HEX", "Decompress to WAV"},
        NameCase{"00001 A  0:12:01 1\x01\n\t2*?|<>\"", 0, true, "A ", "File1_40960Spls_12Hz.WAV", "Decompress to WAV"},
        NameCase{"00001 A  0:12:01 /", 255, true, "A ", "File256_40960Spls_Hz.WAV", "Decompress to WAV"}));

TEST(DownloadNames, TargetPathStaysInTheFolder) {
  QTemporaryDir dir;
  // Each refusal shows as an empty path; a name is not trimmed down to its last part, so "a/b"
  // does not become "b".
  for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/etc/passwd"})
    EXPECT_TRUE(targetPathIn(dir.path(), QString::fromLatin1(bad)).isEmpty()) << bad;
  EXPECT_EQ(targetPathIn(dir.path(), QStringLiteral("File1_Hz.WAV")),
            QDir(dir.path()).absoluteFilePath(QStringLiteral("File1_Hz.WAV")));
}

// Null, not merely empty, is the sign for "leave the caption alone".
TEST(DownloadNames, EmptyEntryLeavesTheCaption) { EXPECT_TRUE(decodeCaptionFor(QString()).isNull()); }

TEST(ListEntryRecord, TextEndsAtNulOrAfter28Bytes) {
  // Four header bytes, then 28 text bytes. 0xAA and 0xBB are filler that must not show up in the
  // text.
  unsigned char rec[32] = {0x0D, 0x01, 0xAA, 0xBB};
  // No NUL: all 28 bytes.
  for (int i = 0; i < 28; ++i) rec[4 + i] = std::uint8_t('a' + i % 26);
  EXPECT_EQ(entryTextFromRecord(rec), QStringLiteral("abcdefghijklmnopqrstuvwxyzab"));
  // The NUL at text index 5 cuts the text after "abcde"; the letters behind it stay in the record
  // and must be ignored.
  rec[4 + 5] = 0;
  EXPECT_EQ(entryTextFromRecord(rec), QStringLiteral("abcde"));
  rec[4] = 0;
  EXPECT_EQ(entryTextFromRecord(rec), QStringLiteral(" "));  // empty is stored as one blank
  // Overwrites the leading NUL, so the text runs again to the NUL at index 5. One byte must give
  // one character, as in Latin-1; read as UTF-8, 0xE4 before "b" would be malformed.
  rec[4] = 0xE4;                                             // 8-bit characters
  EXPECT_EQ(entryTextFromRecord(rec), QString(QChar(0xE4)) + QStringLiteral("bcde"));
}

TEST(CompressionRate, ThreeDecimals) {
  QLocale::setDefault(QLocale::c());
  // The second argument counts units of 256 bytes: 3000 / (4 * 256) = 2.9297, shown as 2.930.
  EXPECT_EQ(compressionRateText(3000, 4), QStringLiteral("Compression Rate: 2.930"));
  EXPECT_EQ(compressionRateText(65536, 256), QStringLiteral("Compression Rate: 1.000"));
  EXPECT_EQ(compressionRateText(0, 16), QStringLiteral("Compression Rate: 0.000"));
}

TEST(DownloadRequest, RowInOneByte) {
  // The explicit length is needed because row 0 is a zero byte, at which a plain C string would
  // end.
  EXPECT_EQ(downloadRequest(0), QByteArray("\x0D\x02\x00", 3));
  EXPECT_EQ(downloadRequest(255), QByteArray("\x0D\x02\xFF", 3));
}
