/*
 * Uploads a .HEX file to the receiver: a request with the size, then fixed-size blocks that carry
 * their offset, with a wait for an acknowledgement at each group boundary. The click handler
 * checks the path and connection, loads the file and runs the transfer, which leaves its outcome
 * in the session's ResultMessage. The transfer disables the upload controls and the handler
 * enables them again afterwards.
 */
#include "update/recorderupload.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <limits>

#include "link/framing.h"
#include "update/refusal.h"

namespace vkt {

namespace {
QString tr(const char* text) { return QCoreApplication::translate("RecorderUpload", text); }
}  // namespace

QByteArray uploadRequest(std::uint32_t size) {
  QByteArray r("\x0D\x03", 2);
  appendLe32(r, size);
  return r;
}

QByteArray uploadBlock(const QByteArray& contents, std::uint32_t offset) {
  QByteArray b;
  b.reserve(kUploadBlockSize);
  appendLe32(b, offset);
  // Filled with 0xFF first, so a last block that the file does not fill still has full length.
  b.append(kUploadBlockData, char(0xFF));
  const qint64 available = std::max<qint64>(0, qint64(contents.size()) - offset);
  const int count = int(std::min<qint64>(available, kUploadBlockData));
  if (count > 0) copyWordsReversed(contents.constData() + offset, count, b.data() + 4);
  return b;
}

void RunRecorderUpload(Session& s, const QByteArray& contents, UploadView& view) {
  const auto size = std::uint32_t(contents.size());
  const QByteArray request = uploadRequest(size);
  s.AwaitingReply = true;
  // Set in advance, so that a stop without a refusal code still reports a failure.
  s.ResultMessage = tr("File cannot be loaded into VKT!");
  s.ReplyState = reply::kNone;
  view.setUploadControlsEnabled(false);
  std::uint32_t offset = 0;
  s.processPendingEvents();
  s.SendCommand(request);

  while (s.AwaitingReply) {
    // Offset 0 is a boundary too, so the first wait is for the answer to the request.
    if (offset % kUploadGroupBytes == 0) {
      s.waitWhile([&] { return s.ReplyState == reply::kNone && s.AwaitingReply; });
      if (s.ReplyState != reply::kAck) {
        s.AwaitingReply = false;
        break;
      }
      // Cleared so that the next boundary waits for a new acknowledgement.
      s.ReplyState = reply::kNone;
    }
    // Catches an empty file before the division by its size below.
    if (offset >= size) {
      s.AwaitingReply = false;
      s.ResultMessage = tr("File transfer finished successfully!");
    } else {
      view.setUploadProgress(int(100.0 * double(offset) / double(size)));
      s.SendCommand(uploadBlock(contents, offset));
    }
    // May pass the size by less than one block; the handler's size limit leaves that room, so it
    // does not wrap.
    offset += kUploadBlockData;
  }
  // Checked last, so a refusal replaces whichever message was set before.
  if (isRefusalCode(s.ReplyState)) s.ResultMessage = refusalMessage(s.ReplyState);
}

bool B_UploadClick(Session& s, const QString& path, UploadView& view) {
  view.setUploadProgress(0);
  const QString suffix = path.isEmpty() ? QString() : QFileInfo(path).suffix();
  // Case-sensitive: the receiver takes only ".HEX".
  if (path.isEmpty() || suffix != QLatin1String("HEX") || !s.wlan()) {
    s.prompter().information(tr("No connection or file available!"));
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    s.prompter().information(tr("Cannot read %1: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    return false;
  }
  // The request carries the size in 32 bits.
  if (file.size() > qint64(std::numeric_limits<std::uint32_t>::max()) - kUploadBlockData) {
    s.prompter().information(tr("%1 is too large to upload.").arg(QFileInfo(path).fileName()));
    return false;
  }
  QByteArray contents = file.readAll();
  // readAll() does not signal an error itself; a short result shows it.
  if (contents.size() != file.size()) {
    s.prompter().information(tr("Cannot read %1: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    return false;
  }
  file.close();
  RunRecorderUpload(s, contents, view);
  contents.clear();
  // Must stay the same text as the one the transfer sets on success.
  const bool ok = s.ResultMessage == tr("File transfer finished successfully!");
  s.prompter().information(s.ResultMessage);
  view.setUploadControlsEnabled(true);
  return ok;
}

}  // namespace vkt
