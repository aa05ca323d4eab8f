#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace vkt {

class DisplayImage;

// The numbered files of a series of screen pictures (a repeated scan, a recorded live screen): scan-0001.png,
// scan-0002.png … in a folder, or the names of a pattern such as NAME-%04d.bmp. A series never writes over a
// picture already there: it goes on after the highest number it finds.
class PictureSeries {
 public:
  // scan-%04d.png in `folder`.
  static PictureSeries inFolder(const QString& folder);
  // From what the user named: an existing folder (or a path ending in a separator) gives scan-%04d.png in it;
  // otherwise a file name with exactly one %0Nd (N from 1 to 9) ending in .png or .bmp, in a folder that
  // exists. None, with the reason in *why, for anything else.
  static std::optional<PictureSeries> fromOutput(const QString& output, QString* why);

  QString folder() const { return m_folder; }
  bool png() const { return m_png; }
  // The path of picture `number`.
  QString path(int number) const;
  // One after the highest number of this series in the folder now; 1 when there is none.
  int nextNumber() const;

 private:
  QString m_folder;
  QString m_before, m_after;  // the file name around the number
  int m_width = 4;
  bool m_png = true;
};

// Writes the picture to `path` atomically: PNG for a .png name (with the time it was taken in the file's
// "Creation Time" text), otherwise the bitmap as File > Save writes it. False with the reason in *error.
bool writePicture(const DisplayImage& image, const QString& path, const QDateTime& taken = {},
                  QString* error = nullptr);

}  // namespace vkt
