#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "common/outcome.h"
#include "link/session.h"

namespace vkt {

// What the Recorder page shows of an upload: copyProgress, and the controls that are disabled meanwhile
// (uploadButton, loadListButton, copyButton and the page control).
class UploadView {
 public:
  virtual ~UploadView() = default;
  virtual void setUploadProgress(int /*percent*/) {}
  // The bytes sent so far and in all, for the rate and time left.
  virtual void setUploadedBytes(qint64 /*done*/, qint64 /*total*/) {}
  virtual void setUploadControlsEnabled(bool /*enabled*/) {}
};

// 0x0D 0x03 and the file size, little-endian.
QByteArray uploadRequest(std::uint32_t size);
// The block at `offset`: the offset, then 256 data bytes with every group of four reversed; data
// past the end of the file is 0xFF.
QByteArray uploadBlock(const QByteArray& contents, std::uint32_t offset);

// Sends `contents` to the receiver. Replies come as plain replies of the Recorder dispatch, so the
// session must route to it. The closing text is also left in the session's result message.
Result runRecorderUpload(Session& session, const QByteArray& contents, UploadView& view);

// "Upload File" for the file at `path` (empty: none selected): the checks, the upload, the closing
// message.
Result uploadFile(Session& session, const QString& path, UploadView& view);

}  // namespace vkt
