// Memory slots from outside: arbitrary ".Mem" file contents opened as the memory page opens them,
// and every slot image they hold decoded into the grid. The file's whole slots, and only those,
// must count as loaded; a file longer than 63 slots is refused and loads nothing; no cell outside the
// grid may be written.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "fuzz_common.h"
#include "memory/slotbuffer.h"
#include "memory/slotimage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ensureApplication();
  static QTemporaryDir dir;
  static const QString path = QDir(dir.path()).filePath(QStringLiteral("slots.Mem"));
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  SilentPrompter prompter;
  TableSlotView view;
  vkt::SlotBuffer buffer;
  const bool loaded = vkt::loadSlotFile(path, buffer, view, prompter);
  if (loaded != (size <= std::size_t(vkt::kSlotBufferSize))) std::abort();
  if (!loaded) {
    if (buffer.size() != 0 || buffer.loadedCount() != 0) std::abort();
    return 0;
  }
  const int whole = int(std::min<std::size_t>(size / vkt::kSlotImageSize, vkt::kSlotCount));
  if (buffer.loadedCount() != whole) std::abort();
  if (buffer.isComplete() != (whole == vkt::kSlotCount)) std::abort();
  // A short file says so; a whole one is opened silently.
  if ((prompter.shown > 0) != (size < std::size_t(vkt::kSlotBufferSize))) std::abort();
  for (int s = 1; s <= whole; ++s) {
    const QString name = view.cellText(vkt::slotcol::kName, s);
    if (name.size() > vkt::slotfield::kNameSize) std::abort();
  }
  // Slot numbers the grid does not have touch nothing.
  if (size >= std::size_t(vkt::kSlotImageSize)) {
    for (const int s : {-1, 0, vkt::kSlotCount + 1, 200}) vkt::decodeSlotImage(data, s, view);
  }
  return 0;
}
