#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QString>
#include <cstdint>

#include "common/writefully.h"

namespace vkt {

class DisplayImage;

// Uncompressed 24-bit bitmap files, as the Display Copy picture is exported: a 54-byte header, no
// colour table, rows bottom-up in blue, green, red order, each row padded with zeros to 4 bytes.
// For the 810 x 490 picture that is 1191734 bytes.
inline constexpr int kBmpHeaderSize = 54;

// Bytes of one stored row for an image of this width.
constexpr int bmpRowSize(int width) { return (width * 3 + 3) & ~3; }

// Pixels as rows of red, green, blue bytes, `stride` bytes apart.
struct RgbRows {
  const std::uint8_t* bits;
  int width, height;
  qsizetype stride;
};
RgbRows rgbRows(const DisplayImage& image);

// The whole file for this picture.
QByteArray bmpBytes(const RgbRows& rows);
inline QByteArray bmpBytes(const DisplayImage& image) { return bmpBytes(rgbRows(image)); }

// Writes the file to an open device. False when the device did not take every byte.
bool writeBmp(const RgbRows& rows, QIODevice& out);
inline bool writeBmp(const DisplayImage& image, QIODevice& out) { return writeBmp(rgbRows(image), out); }

// Saves the file atomically: either the complete file replaces any old one, or nothing changes.
// On failure returns false and puts the system's error text into *error.
bool saveBmpFile(const RgbRows& rows, const QString& path, QString* error = nullptr);
inline bool saveBmpFile(const DisplayImage& image, const QString& path, QString* error = nullptr) {
  return saveBmpFile(rgbRows(image), path, error);
}

// The same for any QImage (for the window; converted to 24 bits first when needed).
inline QByteArray bmpBytes(const QImage& image) {
  const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
  return bmpBytes(RgbRows{rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine()});
}
inline bool writeBmp(const QImage& image, QIODevice& out) {
  return writeFully(out, bmpBytes(image));
}

}  // namespace vkt
