#pragma once

#include <QString>

namespace vkt {

// The receiver's refusal codes, as sent in a terminal reply to a transfer. The update transfer and
// the recorder upload word them the same way.
enum RefusalCode : int {
  NACK_TX_Port = 1,
  NACK_TX_Queue = 2,
  NACK_TX_Memory = 3,
  NACK_RX_Queue = 4,
  NACK_RX_Time = 5,
  NACK_RX_Data = 6,
};

// True for the codes 1 to 6.
bool isRefusalCode(int code);

// The fixed message of a refusal code; an empty text for any other code (each caller words those
// itself, e.g. refusalOrDriverMessage()).
QString refusalMessage(int code);

// The update transfer's wording: the refusal message, or "Exception caused by device driver!" for
// any code outside 1 to 6.
QString refusalOrDriverMessage(int code);

}  // namespace vkt
