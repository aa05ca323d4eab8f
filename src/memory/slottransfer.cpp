/*
 * Moves the 63 slot images between the receiver, the slot buffer, files and the grid. A read only
 * sends requests: the images come back through the hook set by hookSlotRecords, which fills buffer
 * and grid, so that hook must be in place with the same buffer before readAllSlots runs. Writing
 * and clearing share one loop that waits for an answer after each slot. No state is kept here
 * between calls; progress goes to the SlotView, and the reason for a failure into the result or
 * the prompter.
 */
#include "memory/slottransfer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <functional>

#include "link/framing.h"
#include "common/trace.h"

namespace vkt {

namespace {
// Lends the free functions below a tr() with the context "SlotTransfer"; under another class name,
// translations filed under that context would no longer be found.
class SlotTransfer {
  Q_DECLARE_TR_FUNCTIONS(SlotTransfer)
};
}  // namespace

// The image is cut to kSlotImageSize and a short one is filled up with zeros, so the command keeps
// its fixed length even for an empty image. Nothing here reports a missing image; the caller has
// to check for that first.
QByteArray slotWriteCommand(int slot, const QByteArray& image) {
  QByteArray c;
  c.reserve(kSlotWriteSize);
  c.append(cmd::kSlotWrite);
  c.append(char(slot));
  c.append(2, '\0');
  c.append(image.left(kSlotImageSize));
  if (c.size() < kSlotWriteSize) c.append(kSlotWriteSize - c.size(), '\0');
  return c;
}

QString slotByteCountText(int slot) {
  return slot == kSlotCount ? SlotTransfer::tr("%1  OK!").arg(kSlotBufferSize) : QString::number(slot * kSlotImageSize);
}

int handleSlotRecord(const unsigned char* record, SlotBuffer& buffer, SlotView& view) {
  // Each record names its slot; storing it there keeps the buffer in slot order even when a
  // request went unanswered or the receiver sends a record nobody asked for.
  const std::uint32_t s = qFromLittleEndian<quint32>(record + 4);
  // Tested as the unsigned value from the record, before the cast to int, so that a huge number
  // cannot turn into a negative slot.
  if (!SlotBuffer::validSlot(s)) return 0;
  const int slot = int(s);
  buffer.storeImage(slot, reinterpret_cast<const char*>(record + 8), kSlotRecordImageBytes);
  const QByteArray image = buffer.image(slot);
  decodeSlotImage(reinterpret_cast<const unsigned char*>(image.constData()), slot, view);
  // Progress is the slot's number, not a count of records: after slot 10 the view gets 2560 bytes
  // and 10 slots, even if slot 9 is missing.
  view.setByteCount(slotByteCountText(slot));
  view.setSlotsDone(slot);
  return slot;
}

// The handler keeps references to buffer and view, so both must outlive the returned token.
HookToken<FrameRouter::SlotHandler> hookSlotRecords(Session& session, SlotBuffer& buffer, SlotView& view) {
  return session.router().hookSlots(
      [&buffer, &view](const unsigned char* record) { handleSlotRecord(record, buffer, view); });
}

namespace {

// The link went down (no command would be written and no reply timer started) or the program closes.
bool linkGone(Session& session) { return !session.wlan() || session.waitsAborted(); }

QString notDoneText(const QString& done) { return SlotTransfer::tr("Stopped by the user; %1.").arg(done); }

// Sends the 63 slot writes with the images image(s), each after the acknowledge of the one before.
SlotTransferResult sendSlots(Session& session, SlotView& view, const std::function<QByteArray(int)>& image,
                             const QString& errorText) {
  SlotTransferResult r;
  r.outcome = Outcome::Failed;
  view.setTransferButtonsEnabled(false);
  view.setByteCount(QStringLiteral("0"));
  view.setSlotsDone(0);
  const auto route = session.router().claim(FrameRouter::Route::Generic);
  Exchange x(session);
  session.processPendingEvents();
  for (int s = 1; s <= kSlotCount; ++s) {
    // Slot s itself counts as not written until its answer is in: a stop at s = 5 reads "slots 5
    // to 63 were not written", and s = 63 takes the singular form.
    const QString notWritten = s == kSlotCount
                                   ? SlotTransfer::tr("slot %1 was not written").arg(kSlotCount)
                                   : SlotTransfer::tr("slots %1 to %2 were not written").arg(s).arg(kSlotCount);
    // The link is tested before the cancel request, so a lost link is reported as such even when
    // the user has also asked to stop.
    if (linkGone(session)) {
      session.prompter().information(errorText);
      r.outcome = Outcome::LinkLost;
      r.message = SlotTransfer::tr("The link to the receiver was lost; %1.").arg(notWritten);
      break;
    }
    if (session.cancelRequested()) {
      r.outcome = Outcome::Cancelled;
      r.message = notDoneText(notWritten);
      break;
    }
    // Each slot is one exchange.
    x.restart();
    if (!x.send(slotWriteCommand(s, image(s)))) {
      r.outcome = Outcome::LinkLost;
      r.message = SlotTransfer::tr("The command for slot %1 could not be sent; %2.").arg(s).arg(notWritten);
      break;
    }
    x.wait();
    // A slot record in answer counts as the acknowledge, as it always has.
    if (!x.replied(reply::kAck) && x.state() != ExchangeState::Progress) {
      // Reached when the answer is neither an acknowledge nor a slot record, or when there is
      // none. A stop by the user needs no error box and leaves first.
      r.outcome = x.outcome();
      if (r.outcome == Outcome::Cancelled) {
        r.message = notDoneText(notWritten);
        break;
      }
      session.prompter().information(errorText);
      if (r.outcome == Outcome::Timeout)
        r.message = SlotTransfer::tr("Slot %1: %2 %3.").arg(s).arg(replyTimeoutText(), notWritten);
      else if (r.outcome == Outcome::LinkLost)
        r.message = SlotTransfer::tr("The link to the receiver was lost; %1.").arg(notWritten);
      else if (x.state() == ExchangeState::Replied)
        r.message = SlotTransfer::tr("Slot %1 was answered with %2; %3.").arg(s).arg(x.replyCode()).arg(notWritten);
      else
        r.message = SlotTransfer::tr("Slot %1 was not answered; %2.").arg(s).arg(notWritten);
      // An exchange can end normally and still carry the wrong reply. Its Ok must not become the
      // result of the transfer, so Ok and Failed both turn into Refused.
      if (r.outcome == Outcome::Ok || r.outcome == Outcome::Failed) r.outcome = Outcome::Refused;
      break;
    }
    r.slotsDone = s;
    view.setByteCount(slotByteCountText(s));
    view.setSlotsDone(s);
    session.processPendingEvents();
  }
  // An early way out leaves slotsDone below 63, even at the last slot, where it is 62, so the
  // outcome set there is kept.
  if (r.slotsDone == kSlotCount) r.outcome = Outcome::Ok;
  // The loop is left by break, never by return, so that the buttons are enabled again after a
  // failure too.
  view.setTransferButtonsEnabled(true);
  qCDebug(lcMemory).noquote() << "slots sent:" << r.slotsDone << outcomeName(r.outcome) << r.message;
  return r;
}

SlotTransferResult linkNotUsable() {
  return {{Outcome::NotConnected, SlotTransfer::tr("The receiver is not connected; nothing was sent.")}, 0};
}

}  // namespace

SlotTransferResult readAllSlots(Session& session, SlotBuffer& buffer, SlotView& view) {
  if (!session.wlan()) return linkNotUsable();
  view.setTransferButtonsEnabled(false);
  view.setStatusLine(SlotTransfer::tr("Try to read out..."));
  view.setByteCount(QStringLiteral("0"));
  view.setSlotsDone(0);
  session.processPendingEvents();
  // Has to precede the first request: loadedCount() and missingSlots() are taken below as the
  // result of this read.
  buffer.beginRead();
  int unanswered = 0;  // requests in a row that ended by the reply timeout
  {
    // The inner scope ends the exchange and gives the route back before the buttons are enabled
    // again.
    const auto route = session.router().claim(FrameRouter::Route::Generic);
    Exchange x(session);
    for (int i = 1; i <= kSlotCount && unanswered < kMaxUnansweredSlotReads; ++i) {
      if (linkGone(session) || session.cancelRequested()) break;
      x.restart();
      if (!x.send(cmd::kSlotRead)) break;
      // Any end of the wait leads to the next request; a missing slot shows no message.
      x.wait();
      // Only a run of timeouts counts: after timeouts at requests 4 and 5, an answer to 6 sets the
      // count back to 0, while a third timeout at 6 ends the loop and request 7 is not sent.
      unanswered = x.timedOut() ? unanswered + 1 : 0;
    }
  }
  view.setTransferButtonsEnabled(true);
  view.setStatusLine(SlotTransfer::tr("Read from VKT33!"));
  SlotTransferResult r;
  r.slotsDone = buffer.loadedCount();
  // With all slots present the outcome keeps the default of Result, however the loop ended; a stop
  // requested after the last record does not spoil a complete read.
  if (!buffer.isComplete()) {
    const bool gaveUp = unanswered >= kMaxUnansweredSlotReads;
    // The order decides when several reasons hold: the user's stop, then a lost link, then three
    // timeouts in a row. Failed is left for the rest, such as slot 17 alone missing and 62 of 63
    // read.
    r.outcome = session.cancelRequested() ? Outcome::Cancelled
                : linkGone(session)       ? Outcome::LinkLost
                : gaveUp                  ? Outcome::Timeout
                                          : Outcome::Failed;
    const QString read = SlotTransfer::tr("%1 of %2 slots were read; missing: %3.")
                             .arg(r.slotsDone)
                             .arg(kSlotCount)
                             .arg(describeSlots(buffer.missingSlots()));
    // A stop asked for says so before what it left behind.
    r.message =
        r.outcome == Outcome::Cancelled ? SlotTransfer::tr("Stopped by the user; %1").arg(read)
        : gaveUp ? SlotTransfer::tr("The receiver left %1 slot requests in a row unanswered; the read was stopped. %2")
                       .arg(kMaxUnansweredSlotReads)
                       .arg(read)
                 : read;
  }
  qCDebug(lcMemory).noquote() << "slots read:" << r.slotsDone << outcomeName(r.outcome);
  return r;
}

SlotTransferResult writeAllSlots(Session& session, const SlotBuffer& buffer, SlotView& view) {
  if (!session.wlan()) return linkNotUsable();
  if (!buffer.isComplete()) {
    // Sending images that are not there would overwrite the receiver's slots with whatever the
    // buffer happens to hold.
    const QString text = buffer.size() == 0 ? SlotTransfer::tr("The slot buffer is empty; nothing was sent.")
                                            : SlotTransfer::tr(
                                                  "The slot buffer does not hold %1; nothing was sent. Read the slots "
                                                  "or open a complete memory file first.")
                                                  .arg(describeSlots(buffer.missingSlots()));
    session.prompter().information(text);
    return {{Outcome::InputError, text}, 0};
  }
  return sendSlots(
      session, view, [&](int s) { return buffer.image(s); }, SlotTransfer::tr("Error on saving!"));
}

// The question comes before the link test, so a user who says no gets Declined even without a
// connection.
SlotTransferResult clearAllSlots(Session& session, SlotView& view, bool askFirst) {
  if (askFirst && !session.prompter().confirm(SlotTransfer::tr("Wirklich alle Speicherplätze im VKT33 löschen?")))
    return {{Outcome::Declined, SlotTransfer::tr("Nothing was cleared.")}, 0};
  if (!session.wlan()) return linkNotUsable();
  const QByteArray zero(kSlotImageSize, '\0');
  return sendSlots(
      session, view, [&](int) { return zero; }, SlotTransfer::tr("Fehler beim Speichern!"));
}

// Buffer and grid change only after the file has been read, so a failed open leaves both as they
// were; the status line already shows the new name by then.
bool loadSlotFile(const QString& path, SlotBuffer& buffer, SlotView& view, Prompter& prompter) {
  view.setStatusLine(QFileInfo(path).fileName());
  QByteArray content;
  QString error;
  if (!readSlotFile(path, &content, &error)) {
    prompter.error(SlotTransfer::tr("Cannot open %1: %2").arg(QDir::toNativeSeparators(path), error));
    return false;
  }
  buffer.replace(content);
  for (int s = 1; s <= kSlotCount; ++s) {
    const QByteArray image = buffer.image(s);
    if (!image.isEmpty()) {
      decodeSlotImage(reinterpret_cast<const unsigned char*>(image.constData()), s, view);
    } else {
      // Not in the file: an old row would show a slot the buffer does not hold.
      for (int c = 1; c < slotcol::kCount; ++c) view.setCellText(c, s, QString());
    }
  }
  // Also set for a short file; writeAllSlots then refuses and names the missing slots.
  view.setWriteEnabled(true);
  // A short file is opened as far as it goes and counts as a success: 15872 bytes, for example,
  // are 62 images of 256.
  if (content.size() < kSlotBufferSize) {
    QList<int> loaded;
    for (int i = 1; i <= kSlotCount; ++i)
      if (buffer.isLoaded(i)) loaded << i;
    QString text =
        SlotTransfer::tr("%1 holds %2 bytes instead of 16128. ").arg(QFileInfo(path).fileName()).arg(content.size());
    text += loaded.isEmpty() ? SlotTransfer::tr("No slot was loaded.")
                             : SlotTransfer::tr("Loaded: %1; not in the file: %2.")
                                   .arg(describeSlots(loaded), describeSlots(buffer.missingSlots()));
    prompter.information(text);
  }
  return true;
}

QString noSlotsToSaveText() {
  return SlotTransfer::tr(
      "There are no memory slots to save: none has been read from the receiver or opened from a file. "
      "Nothing was written.");
}

// One loaded slot is enough to save, unlike writeAllSlots, which wants all 63. A refused save
// leaves the status line alone.
bool storeSlotFile(const QString& path, const SlotBuffer& buffer, SlotView& view, Prompter& prompter) {
  // An empty buffer would replace a good file with nothing the receiver ever held.
  if (buffer.loadedCount() == 0) {
    prompter.information(noSlotsToSaveText());
    return false;
  }
  view.setStatusLine(QFileInfo(path).fileName());
  QString error;
  if (!writeSlotFile(path, buffer.data(), &error)) {
    prompter.error(SlotTransfer::tr("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), error));
    return false;
  }
  return true;
}

}  // namespace vkt
