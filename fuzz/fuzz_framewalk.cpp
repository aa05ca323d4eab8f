// The frame walk over arbitrary frames on every routing: generic dispatch (with the version and
// memory slot records), the Recorder page, and a running scan. Nothing may crash or read past the frame.
#include <cstdint>

#include "fuzz_common.h"
#include "link/session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  ensureApplication();
  SilentPrompter prompter;
  vkt::Session s(nullptr, &prompter);
  const std::uint8_t mode = data[0];
  s.setRecorderShown(mode % 3 == 1);
  s.ScanActive = mode % 3 == 2;
  s.slotHandler = [](const unsigned char* p) {
    volatile unsigned char sink = p[255];
    (void)sink;
  };
  // A frame copied into its own buffer, so the sanitizer sees any read past its end.
  const QByteArray frame(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  s.FrameWndProc(frame);
  return 0;
}
