#include "recorder/recorderupload.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <limits>

#include "link/connection.h"
#include "link/framing.h"
#include "update/refusal.h"

namespace vkt {

namespace {
class RecorderUpload {
  Q_DECLARE_TR_FUNCTIONS(RecorderUpload)
};
}  // namespace

QByteArray uploadRequest(std::uint32_t size) {
  QByteArray r;
  r.append(cmd::kRecorder);
  r.append(cmd::kRecorderUpload);
  appendLe32(r, size);
  return r;
}

QByteArray uploadBlock(const QByteArray& contents, std::uint32_t offset) {
  QByteArray b;
  b.reserve(kUploadBlockSize);
  appendLe32(b, offset);
  b.append(kUploadBlockData, char(0xFF));
  const qint64 available = std::max<qint64>(0, qint64(contents.size()) - offset);
  const int count = int(std::min<qint64>(available, kUploadBlockData));
  if (count > 0) copyWordsReversed(contents.constData() + offset, count, b.data() + 4);
  return b;
}

Result runRecorderUpload(Session& s, const QByteArray& contents, UploadView& view) {
  const auto size = std::uint32_t(contents.size());
  const QByteArray request = uploadRequest(size);
  // The receiver's replies come as the Recorder dispatch reads them, whichever page is shown.
  const auto route = s.router().claim(FrameRouter::Route::Recorder);
  Exchange x(s);
  QString message = RecorderUpload::tr("File cannot be loaded into VKT!");
  view.setUploadControlsEnabled(false);
  std::uint32_t offset = 0;
  s.processPendingEvents();
  x.send(request);

  bool done = false;
  while (x.awaiting()) {
    if (offset % kUploadGroupBytes == 0) {
      x.wait();
      if (!x.replied(reply::kAck)) {
        x.end();
        break;
      }
      x.rearm();
    }
    if (offset >= size) {
      x.end();
      message = RecorderUpload::tr("File transfer finished successfully!");
      done = true;
    } else {
      view.setUploadProgress(int(100.0 * double(offset) / double(size)));
      view.setUploadedBytes(offset, size);
      s.sendCommand(uploadBlock(contents, offset));
    }
    offset += kUploadBlockData;
  }
  if (done) return Result::success(message);
  Outcome why = x.outcome();
  // Stopped by the user or by silence, the receiver still waits for the blocks announced and would take the
  // next commands for file data; no command leaves that state, a new connection does. (A word from the
  // receiver ended the upload on its side.)
  if ((why == Outcome::Cancelled || why == Outcome::Timeout) && s.wlan() && !s.waitsAborted()) {
    s.replyTimer().stop();
    reconnect(s);
  }
  if (why == Outcome::Cancelled) {
    return {Outcome::Cancelled, RecorderUpload::tr("Upload cancelled: the receiver did not get the whole file.")};
  }
  if (why == Outcome::Refused && isRefusalCode(x.replyCode())) message = refusalMessage(x.replyCode());
  // The upload words a missing reply, a lost link and a write that failed as the receiver's own
  // time-out refusal; the outcome still says which it was.
  if (why == Outcome::Timeout || why == Outcome::LinkLost) message = refusalMessage(NACK_RX_Time);
  // Waiting or a broken part: the exchange ended without a word of the receiver.
  if (why == Outcome::Ok || why == Outcome::Failed) why = Outcome::Refused;
  return {why, message};
}

Result uploadFile(Session& s, const QString& path, UploadView& view) {
  view.setUploadProgress(0);
  auto refuse = [](Outcome why, const QString& text) { return Result{why, text}; };
  const QString suffix = path.isEmpty() ? QString() : QFileInfo(path).suffix();
  // Case-sensitive: the receiver takes only ".HEX".
  if (path.isEmpty() || suffix != QLatin1String("HEX") || !s.wlan()) {
    if (!s.wlan())
      s.prompter().explain(RecorderUpload::tr("There is no connection to the receiver."));
    else if (path.isEmpty())
      s.prompter().explain(RecorderUpload::tr("No file is selected."));
    else
      s.prompter().explain(
          RecorderUpload::tr(
              "%1 is not a recorder file: the receiver takes only files whose names end in .HEX (in capitals).")
              .arg(QFileInfo(path).fileName()));
    return refuse(s.wlan() ? Outcome::InputError : Outcome::NotConnected,
                  RecorderUpload::tr("No connection or file available!"));
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return refuse(Outcome::FileError,
                  RecorderUpload::tr("Cannot read %1: %2").arg(QFileInfo(path).fileName(), file.errorString()));
  // The request carries the size in 32 bits.
  if (file.size() > qint64(std::numeric_limits<std::uint32_t>::max()) - kUploadBlockData)
    return refuse(Outcome::InputError,
                  RecorderUpload::tr("%1 is too large to upload.").arg(QFileInfo(path).fileName()));
  QByteArray contents = file.readAll();
  if (contents.size() != file.size())
    return refuse(Outcome::FileError,
                  RecorderUpload::tr("Cannot read %1: %2").arg(QFileInfo(path).fileName(), file.errorString()));
  file.close();
  // An empty upload would be reported as a success that put nothing on the receiver.
  if (contents.isEmpty())
    return refuse(Outcome::InputError,
                  RecorderUpload::tr("%1 is empty: there is nothing to upload.").arg(QFileInfo(path).fileName()));
  const Result result = runRecorderUpload(s, contents, view);
  contents.clear();
  view.setUploadControlsEnabled(true);
  return result;
}

}  // namespace vkt
