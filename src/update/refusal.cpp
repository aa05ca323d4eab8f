/*
 * Turns the numeric reply codes of a transfer into translated texts: refusalMessage() words the
 * known codes, and refusalOrDriverMessage() puts a general text in place of an empty one.
 */
#include "update/refusal.h"

#include <QCoreApplication>

namespace vkt {

// A range test, so it relies on the codes staying contiguous between these two; a code added
// outside them would get the driver text.
bool isRefusalCode(int code) { return code >= NACK_TX_Port && code <= NACK_RX_Data; }

QString refusalMessage(int code) {
  switch (code) {
    case NACK_TX_Port:
      return QCoreApplication::translate("Refusal", "NACK_TX_Port: Data can not be sent to external task!");
    case NACK_TX_Queue:
      return QCoreApplication::translate("Refusal", "NACK_TX_Queue: Data can not be sent to external task!");
    case NACK_TX_Memory:
      return QCoreApplication::translate("Refusal", "NACK_TX_Memory: Data can not be sent to external task!");
    case NACK_RX_Queue:
      return QCoreApplication::translate("Refusal", "NACK_RX_Queue: Configuration can not be saved!");
    case NACK_RX_Time:
      return QCoreApplication::translate("Refusal", "NACK_RX_Time: Timeout at transfer!");
    case NACK_RX_Data:
      return QCoreApplication::translate("Refusal", "NACK_RX_Data: Data failure at transfer!");
    default:
      // Empty, so that a caller can tell an unlisted code apart and word it itself.
      return {};
  }
}

QString refusalOrDriverMessage(int code) {
  if (isRefusalCode(code)) return refusalMessage(code);
  return QCoreApplication::translate("Refusal", "Exception caused by device driver!");
}

}  // namespace vkt
