/*
 * Ends the process through the C library's ordinary exit handling.
 */
#include <cstdlib>

#include "common/processexit.h"

namespace vkt {

void endProcess(int code) { std::exit(code); }

}  // namespace vkt
