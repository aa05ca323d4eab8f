// The Update page's checks over arbitrary file names and versions: the name and extension taken from a
// path, the extension rule for both targets, and the version questions. A name or versions that cannot be
// read give an error and no question; at most three questions are asked; the name header of any name has
// its fixed size.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "update/updatepackets.h"
#include "update/updatestart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte splits the rest into the chosen path and the receiver's version reply (8 bytes, when
  // there are as many; none makes the versions unknown).
  const std::size_t cut = std::min<std::size_t>(data[0], size - 1);
  const char* rest = reinterpret_cast<const char*>(data + 1);
  const QString path = QString::fromUtf8(rest, qsizetype(cut));
  const QByteArray versionBytes(rest + cut, qsizetype(size - 1 - cut));
  std::optional<vkt::ReceiverVersions> versions;
  if (versionBytes.size() >= 8)
    versions = vkt::ReceiverVersions::fromRecord(reinterpret_cast<const unsigned char*>(versionBytes.constData()));

  const QByteArray name = vkt::ansiFileName(path);
  if (name.contains('/')) std::abort();
  const QString ext = vkt::fileExtension(path);
  if (!ext.isEmpty() && !ext.startsWith(QLatin1Char('.'))) std::abort();
  for (const auto target :
       {vkt::UpdateTarget::SoftwareImage, vkt::UpdateTarget::LanDriver, vkt::UpdateTarget::Firmware}) {
    if (vkt::extensionAccepted(target, ext) && ext.size() != 4) std::abort();
  }
  for (const QByteArray& n : {name, versionBytes.left(40)}) {
    const vkt::VersionQuestions q = vkt::softwareVersionQuestions(n, versions);
    if (!q.error.isEmpty() && !q.questions.isEmpty()) std::abort();
    if (q.questions.size() > 3) std::abort();
  }
  // The name header always has its size, whatever the name.
  if (vkt::nameHeader(name).size() != vkt::update::kNameHeaderSize) std::abort();
  return 0;
}
