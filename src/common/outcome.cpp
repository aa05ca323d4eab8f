/*
 * Gives each outcome a fixed, untranslated name as a string literal, which callers may keep and
 * must not free.
 */
#include "common/outcome.h"

namespace vkt {

const char* outcomeName(Outcome o) {
  switch (o) {
    case Outcome::Ok:
      return "ok";
    case Outcome::Declined:
      return "declined";
    case Outcome::NotConnected:
      return "not connected";
    case Outcome::InputError:
      return "input error";
    case Outcome::Refused:
      return "refused";
    case Outcome::Timeout:
      return "timeout";
    case Outcome::LinkLost:
      return "link lost";
    case Outcome::FileError:
      return "file error";
    case Outcome::Cancelled:
      return "cancelled";
    case Outcome::Failed:
      return "failed";
  }
  // Reached only by a value that is no enumerator; without a default case, compilers can warn
  // about an unhandled one.
  return "?";
}

}  // namespace vkt
