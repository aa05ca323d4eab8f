/*
 * Checks the bitmap that vkt::bmpBytes builds from a vkt::DisplayImage byte by byte: a 54-byte
 * header, then 490 rows stored bottom-up. The helpers read header fields and work out where a
 * pixel lies in the file, so the expected layout does not depend on the writer under test. The
 * last test then takes bmpBytes as the reference for what writeBmp puts on a device and
 * saveBmpFile puts on the disk.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "display/bmpfile.h"
#include "display/displayimage.h"
#include "link/framing.h"

namespace {

std::uint32_t le32(const QByteArray& b, int off) { return qFromLittleEndian<quint32>(b.constData() + off); }
std::uint16_t le16(const QByteArray& b, int off) { return qFromLittleEndian<quint16>(b.constData() + off); }

// Offset of picture pixel (x, y) in the file: rows bottom-up, 2432 bytes each.
int offsetOf(int x, int y) { return 54 + (489 - y) * 2432 + 3 * x; }

}  // namespace

TEST(BmpFile, HeaderOfTheDisplayPicture) {
  vkt::DisplayImage img;
  const QByteArray b = vkt::bmpBytes(img);
  ASSERT_EQ(b.size(), 1191734);
  EXPECT_EQ(b.left(2), QByteArray("BM"));
  struct Field {
    int offset, size;
    std::uint32_t value;
  };
  // 810 pixels take 2430 bytes, padded to 2432 per row; 490 rows give the 1191680 at offset 34,
  // and the header brings the file to 1191734.
  const Field fields[] = {{2, 4, 1191734}, {6, 4, 0},  {10, 4, 54}, {14, 4, 40}, {18, 4, 810},
                          {22, 4, 490},    {26, 2, 1}, {28, 2, 24}, {30, 4, 0},  {34, 4, 1191680}};
  for (const auto& f : fields)
    EXPECT_EQ(f.size == 4 ? le32(b, f.offset) : le16(b, f.offset), f.value) << "offset " << f.offset;
}

TEST(BmpFile, PixelsBottomUpInBlueGreenRedWithZeroPadding) {
  vkt::DisplayImage img;
  img.setFrameColour(QColor(1, 2, 3));
  img.fillFrame();
  img.image().setPixelColor(0, 0, QColor(10, 20, 30));      // top-left: last stored row
  img.image().setPixelColor(809, 489, QColor(40, 50, 60));  // bottom-right: first stored row
  const QByteArray b = vkt::bmpBytes(img);
  auto bgr = [&](int x, int y) { return b.mid(offsetOf(x, y), 3); };
  EXPECT_EQ(bgr(0, 0), QByteArray("\x1e\x14\x0a"));
  EXPECT_EQ(bgr(809, 489), QByteArray("\x3c\x32\x28"));
  EXPECT_EQ(bgr(400, 200), QByteArray("\x03\x02\x01"));
  // x = 810 is one past the last pixel, so the offset lands on the two bytes that fill 2430 up to
  // 2432.
  for (int y : {0, 245, 489}) EXPECT_EQ(b.mid(offsetOf(810, y), 2), QByteArray(2, '\0')) << "row " << y;
  // Any bitmap reader sees the same picture.
  const QImage back = QImage::fromData(b, "BMP").convertToFormat(QImage::Format_RGB888);
  EXPECT_EQ(back, img.image());
}

TEST(BmpFile, WritesToADeviceAndSavesAtomically) {
  vkt::DisplayImage img;
  img.image().setPixelColor(5, 5, Qt::red);
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  ASSERT_TRUE(vkt::writeBmp(img.image(), buf));
  EXPECT_EQ(buf.data(), vkt::bmpBytes(img));

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("screen.BMP"));
  {
    // The inner block closes this file before the save, which has to replace its content
    // completely.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, shorter file");
  }
  QString error;
  ASSERT_TRUE(vkt::saveBmpFile(img, path, &error)) << error.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), buf.data());

  // The parent folder does not exist, so the save must fail, give an error text and create
  // nothing.
  const QString bad = dir.filePath(QStringLiteral("missing/dir/screen.BMP"));
  EXPECT_FALSE(vkt::saveBmpFile(img, bad, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(bad));
}
