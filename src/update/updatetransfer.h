#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "common/outcome.h"
#include "link/session.h"
#include "update/updatepackets.h"
#include "update/updatereport.h"

namespace vkt {

namespace update {
inline constexpr int kEraseReplyTimeoutMs = 5000;  // reply timer while the erase ticker runs
inline constexpr int kEraseTickLimit = 120;        // about a minute of erasing
}  // namespace update

// What the transfer shows: sendLabel, bytesLabel and sentProgress.
class TransferView {
 public:
  virtual ~TransferView() = default;
  virtual void setSendLabel(const QString& text) = 0;
  virtual void setBytesLabel(qint64 number) = 0;
  virtual void setProgress(int percent) = 0;
};

// One update transfer: the transfer start, the erase phase with its ticker and the
// stop-and-wait packet loop.
class UpdateTransfer : public QObject {
  Q_OBJECT
 public:
  UpdateTransfer(Session& session, TransferView& view, UpdateTarget target, QByteArray contents, QByteArray ansiName,
                 int& blockSequence);

  // Returns when the transfer has ended: Ok when every packet was acknowledged. The closing text is
  // also left in the session's result message.
  Result run();

  // The erase ticker: counts bytesLabel up and gives up after 120 ticks.
  void eraseTick();

  // Where a transfer that did not finish stopped (meaningful after run()).
  UpdateStop stop() const;

  static QString clearingText();
  static QString bytesSentText();
  static QString failedText();
  static QString successText();
  static QString linkLostText();
  static QString emptyFileText();
  static QString cancelledText();
  static QString tooLargeText();

 private:
  void showBytes(qint64 n);

  Session& m_s;
  TransferView& m_view;
  UpdateTarget m_target;
  QByteArray m_contents;
  QByteArray m_name;
  int& m_seq;
  qint64 m_bytesShown = 0;  // the number in bytesLabel
  bool m_linkLost = false;
  bool m_eraseGaveUp = false;
  bool m_erasing = false;          // the receiver said it erases
  bool m_erased = false;           // ... and acknowledged the end of the erase
  std::int64_t m_packetsSent = 0;  // commands after the erase
  std::int64_t m_fileSize = 0;
  QTimer m_eraseTicker;  // while the receiver erases: one tick a second on the byte label
};

// Runs one transfer of the file contents to the receiver (see UpdateTransfer).
Result runUpdateTransfer(Session& session, TransferView& view, UpdateTarget target, const QByteArray& contents,
                         const QByteArray& ansiName, int& blockSequence);

}  // namespace vkt
