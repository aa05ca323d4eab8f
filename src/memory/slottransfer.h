#pragma once

#include <QString>

#include "common/outcome.h"
#include "link/session.h"
#include "memory/slotbuffer.h"
#include "memory/slotimage.h"

namespace vkt {

// What the slot operations show: the memory page's controls, vktctl's terminal, a test's recorder.
class SlotView : public SlotGrid {
 public:
  // readButton and writeButton together.
  virtual void setTransferButtonsEnabled(bool enabled) = 0;
  // writeButton alone (after a file is opened).
  virtual void setWriteEnabled(bool enabled) = 0;
  // slotBytesLabel, the byte counter.
  virtual void setByteCount(const QString& text) = 0;
  // The slots done of the 63, for the rate and time left (beside the byte counter).
  virtual void setSlotsDone(int /*done*/) {}
  // slotFileList, one line of status or the file name.
  virtual void setStatusLine(const QString& text) = 0;
};

QByteArray slotWriteCommand(int slot, const QByteArray& image);
// slotBytesLabel after slot s: s * 256, or "16128  OK!" after the last slot.
QString slotByteCountText(int slot);

// Handles a memory slot record (256 bytes, from the generic dispatch): stores the image at its own
// slot's place and decodes it into the grid. A slot number outside 1..63 is ignored. Returns the
// slot stored, or 0.
int handleSlotRecord(const unsigned char* record, SlotBuffer& buffer, SlotView& view);

// Routes the memory slot records of the generic dispatch to handleSlotRecord with buffer and view,
// for the token's lifetime.
HookToken<FrameRouter::SlotHandler> hookSlotRecords(Session& session, SlotBuffer& buffer, SlotView& view);

// The message says why it failed, for vktctl; the GUI has shown its boxes already.
struct SlotTransferResult : Result {
  int slotsDone = 0;  // slots read, written or cleared
};

// Consecutive slot requests left without any answer after which a read gives up: a gap of one or two is
// taken as a slot the receiver skipped and the read goes on, as it always has; three in a row (18 s of
// silence) mean a receiver that does not serve slot reads at all, and waiting out the other 60 would take
// six minutes for nothing.
inline constexpr int kMaxUnansweredSlotReads = 3;

// "Laden vom VKT33": requests the 63 slots one by one. ok only when every slot arrived.
SlotTransferResult readAllSlots(Session& session, SlotBuffer& buffer, SlotView& view);
// "Speichern im VKT33": sends the 63 images. Refuses, sending nothing, when the buffer does not
// hold all 63 images.
SlotTransferResult writeAllSlots(Session& session, const SlotBuffer& buffer, SlotView& view);
// "Alles Löschen": asks first (unless the caller has), then sends 63 all-zero images. The buffer and grid
// stay as they are.
SlotTransferResult clearAllSlots(Session& session, SlotView& view, bool askFirst = true);

// File > Open and File > Save on memory-slot files. Errors go to prompter as error boxes.
bool loadSlotFile(const QString& path, SlotBuffer& buffer, SlotView& view, Prompter& prompter);
// Saving refuses, writing nothing, while no slot has been read or opened.
bool storeSlotFile(const QString& path, const SlotBuffer& buffer, SlotView& view, Prompter& prompter);
// Why File > Save wrote nothing: no slot has been read or opened.
QString noSlotsToSaveText();

}  // namespace vkt
