#pragma once

#include <QString>
#include <QStringList>

namespace vkt {

// How an operation ended. Code decides on this; the message beside it is for people only (it may be
// translated), so nothing ever compares message texts.
enum class Outcome {
  Ok,            // done as asked
  Declined,      // the user answered a question with No; nothing was changed
  NotConnected,  // the link was not usable; nothing was sent
  InputError,    // the input (a file, a row, a name) was refused before anything was sent
  Refused,       // the receiver answered with a refusal or an error reply
  Timeout,       // the receiver stopped answering within the reply time
  LinkLost,      // the connection went down, or a command could not be written
  FileError,     // a file on this computer could not be read or written
  Cancelled,     // stopped by the user
  Failed,        // any other failure of the exchange (out of sequence, incomplete)
};

// An outcome with the message shown for it (empty when the operation shows none).
struct Result {
  Outcome outcome = Outcome::Ok;
  QString message;
  // The message goes into an error box rather than an information box.
  bool errorBox = false;
  // What the result names beside its text, one line each (an update's versions before and after and the image's
  // checksum): the window shows them in the box under the text, vktctl on the lines before it.
  QStringList details;

  bool ok() const { return outcome == Outcome::Ok; }
  static Result success(const QString& message = {}) { return {Outcome::Ok, message}; }
};

// For logs and tests.
const char* outcomeName(Outcome o);

}  // namespace vkt
