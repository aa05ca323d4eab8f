#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

namespace vkt {

class DisplayImage;

// Uncompressed 24-bit bitmap files, as the Display Copy picture is exported: a 54-byte header, no
// colour table, rows bottom-up in blue, green, red order, each row padded with zeros to 4 bytes.
// For the 810 x 490 picture that is 1191734 bytes.
inline constexpr int kBmpHeaderSize = 54;

// Bytes of one stored row for an image of this width.
constexpr int bmpRowSize(int width) { return (width * 3 + 3) & ~3; }

// The whole file for this image.
QByteArray bmpBytes(const QImage& image);
QByteArray bmpBytes(const DisplayImage& image);

// Writes the file to an open device. False when the device did not take every byte.
bool writeBmp(const QImage& image, QIODevice& out);

// Saves the file atomically: either the complete file replaces any old one, or nothing changes.
// On failure returns false and puts the system's error text into *error.
bool saveBmpFile(const QImage& image, const QString& path, QString* error = nullptr);
bool saveBmpFile(const DisplayImage& image, const QString& path, QString* error = nullptr);

}  // namespace vkt
