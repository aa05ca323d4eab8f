#include "display/bmpfile.h"

#include <QIODevice>
#include <cstring>

#include "common/outputfile.h"
#include "common/streamfile.h"
#include "common/writefully.h"
#include "display/displayimage.h"
#include "link/framing.h"

namespace vkt {

namespace {

QByteArray header(int width, int height) {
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
  return {image.constBits(), DisplayImage::kWidth, DisplayImage::kHeight, DisplayImage::kStride};
}

QByteArray bmpBytes(const RgbRows& rows) {
  const int w = rows.width, h = rows.height;
  const int rowSize = bmpRowSize(w);
  QByteArray out = header(w, h);
  out.resize(kBmpHeaderSize + qsizetype(rowSize) * h);
  char* p = out.data() + kBmpHeaderSize;
  for (int y = h - 1; y >= 0; --y, p += rowSize) fillRow(rows.bits + qsizetype(y) * rows.stride, w, p);
  return out;
}

bool writeBmp(const RgbRows& rows, QIODevice& out) {
  auto* stream = qobject_cast<StreamFile*>(&out);
  if (!stream || stream->pos() != stream->size()) return writeFully(out, bmpBytes(rows));
  // Rows straight into the stream's buffers, without a copy of the whole picture.
  const int w = rows.width, h = rows.height;
  const int rowSize = bmpRowSize(w);
  if (!writeFully(out, header(w, h))) return false;
  const int perAppend = int(StreamFile::kMaxAppend / std::size_t(rowSize));
  for (int y = h - 1; y >= 0;) {
    char* p = reinterpret_cast<char*>(stream->appendSpace());
    int n = 0;
    for (; n < perAppend && y >= 0; ++n, --y, p += rowSize) fillRow(rows.bits + qsizetype(y) * rows.stride, w, p);
    if (!stream->appended(std::size_t(n) * std::size_t(rowSize))) return false;
  }
  return true;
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
