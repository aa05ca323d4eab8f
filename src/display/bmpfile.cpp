#include "display/bmpfile.h"

#include <QIODevice>
#include <cstring>
#include <memory>

#include "common/outputfile.h"
#include "common/writefully.h"
#include "display/displayimage.h"
#include "link/framing.h"

namespace vkt {

namespace {

QByteArray header(int width, int height) {
  // The stored row size includes padding, since BMP rows fill a multiple of four bytes: 3 pixels
  // take 9 bytes, stored as 12.
  const std::uint32_t pixelBytes = std::uint32_t(bmpRowSize(width)) * std::uint32_t(height);
  QByteArray h;
  h.reserve(kBmpHeaderSize);
  h.append("BM", 2);
  appendLe32(h, kBmpHeaderSize + pixelBytes);  // file size
  appendLe32(h, 0);                            // reserved
  appendLe32(h, kBmpHeaderSize);               // offset of the pixels
  appendLe32(h, 40);                           // info header size
  appendLe32(h, std::uint32_t(width));
  appendLe32(h, std::uint32_t(height));  // positive: bottom-up
  appendLe16(h, 1);                      // planes
  appendLe16(h, 24);                     // bits per pixel
  appendLe32(h, 0);                      // no compression
  appendLe32(h, pixelBytes);
  h.append(16, '\0');  // resolution and colour counts: not set
  return h;
}

// One stored row: blue, green, red per pixel, then the padding.
void fillRow(const std::uint8_t* src, int w, char* row) {
  for (int x = 0; x < w; ++x) {
    row[3 * x] = char(src[3 * x + 2]);
    row[3 * x + 1] = char(src[3 * x + 1]);
    row[3 * x + 2] = char(src[3 * x]);
  }
  std::memset(row + 3 * w, 0, std::size_t(bmpRowSize(w) - 3 * w));
}

}  // namespace

RgbRows rgbRows(const DisplayImage& image) {
  // The result points into the image's pixels, so the image must outlive it.
  return {image.constBits(), DisplayImage::kWidth, DisplayImage::kHeight, DisplayImage::kStride};
}

QByteArray bmpBytes(const RgbRows& rows) {
  const int w = rows.width, h = rows.height;
  const int rowSize = bmpRowSize(w);
  QByteArray out = header(w, h);
  out.resize(kBmpHeaderSize + qsizetype(rowSize) * h);
  char* p = out.data() + kBmpHeaderSize;
  // The bottom row is stored first, matching the positive height in the header: with 3 rows the
  // source order is 2, 1, 0. Source rows advance by their own stride, which may differ from the
  // stored size.
  for (int y = h - 1; y >= 0; --y, p += rowSize) fillRow(rows.bits + qsizetype(y) * rows.stride, w, p);
  return out;
}

bool writeBmp(const RgbRows& rows, QIODevice& out) {
  // The file goes out in pieces of 64 KiB (rows split where a piece ends), made in one small buffer: a
  // streamed file takes such pieces straight to the disk, and nothing of the size of the picture is
  // allocated beside it.
  constexpr qsizetype kPiece = qsizetype(64) << 10;
  const int w = rows.width, h = rows.height;
  const qsizetype rowSize = bmpRowSize(w);
  const auto buffer = std::make_unique<char[]>(std::size_t(kPiece + rowSize));
  char* const p = buffer.get();
  std::memcpy(p, header(w, h).constData(), kBmpHeaderSize);
  qsizetype fill = kBmpHeaderSize;
  for (int y = h - 1; y >= 0; --y) {
    fillRow(rows.bits + qsizetype(y) * rows.stride, w, p + fill);
    fill += rowSize;
    if (fill >= kPiece) {
      if (!writeFully(out, p, kPiece)) return false;
      fill -= kPiece;
      std::memmove(p, p + kPiece, std::size_t(fill));
    }
  }
  return fill == 0 || writeFully(out, p, fill);
}

bool saveBmpFile(const RgbRows& rows, const QString& path, QString* error) {
  OutputFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !writeBmp(rows, file) || !commitFully(file)) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace vkt
