/*
 * Prepares standard output first, then opens the device unbuffered for writing only.
 */
#include "cli/stdoutsink.h"

namespace vkt::cli {

StdoutSink::StdoutSink() {
  prepare();
  open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

}  // namespace vkt::cli
