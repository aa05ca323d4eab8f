/*
 * Windows variant with a fixed answer, so defaultUserFolder() ignores the current folder.
 */
#include "common/userfolders.h"

namespace vkt {

bool startedFromTerminal() { return false; }

}  // namespace vkt
