#include "update/updatestart.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <limits>

#include "common/timing.h"
#include "common/trace.h"
#include "link/connection.h"
#include "link/statusprobe.h"
#include "update/updatereport.h"

namespace vkt {

namespace {

// Gives the texts here the translation context "UpdateStart", as free functions have no tr() of
// their own.
class UpdateStart {
  Q_DECLARE_TR_FUNCTIONS(UpdateStart)
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A version number from two characters: the units digit, plus ten when the tens place is "1".
int twoPlaceVersion(char tens, char units) { return (units - '0') + (tens == '1' ? 10 : 0); }

}  // namespace

// Latin-1 has one byte per character, so byte positions in the result match the character
// positions that the version check counts.
QByteArray ansiFileName(const QString& path) { return QFileInfo(path).fileName().toLatin1(); }

QString fileExtension(const QString& path) {
  // The folder is cut off first, so that a dot in a folder name is not taken for the start of an
  // extension. With several dots the last one counts: "a.b.kwf" gives ".kwf".
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot);
}

bool extensionAccepted(UpdateTarget target, const QString& ext) {
  if (target == UpdateTarget::SoftwareImage) return ext == QLatin1String(".KWF") || ext == QLatin1String(".kwf");
  // LAN driver and firmware files share this extension, so it cannot tell a file for one from a
  // file for the other.
  return ext == QLatin1String(".BIN") || ext == QLatin1String(".bin");
}

VersionQuestions softwareVersionQuestions(const QByteArray& name, const std::optional<ReceiverVersions>& versions) {
  VersionQuestions q;
  // The file's version sits at characters 9 and 10 of its name; the installed one is the software version's
  // last two hexadecimal digits, the LAN driver's its last digit.
  if (name.size() < 10) {
    q.error = UpdateStart::tr("The file name \"%1\" is too short: its version is read from characters 9 and 10!")
                  .arg(QString::fromLatin1(name));
    return q;
  }
  if (!isDigit(name[9])) {
    q.error =
        UpdateStart::tr("The file name \"%1\" has no version digit at character 10!").arg(QString::fromLatin1(name));
    return q;
  }
  if (!versions) {
    q.error = UpdateStart::tr("The versions of the device are not known: please synchronize first!");
    return q;
  }
  const int units = versions->software & 0xF, tens = (versions->software >> 4) & 0xF;
  if (units > 9) {
    q.error = UpdateStart::tr("The software version of the device (%1) has no decimal digit at character 21!")
                  .arg(versions->text());
    return q;
  }
  const int fileVersion = twoPlaceVersion(name[8], name[9]);
  const int installedVersion = units + (tens == 1 ? 10 : 0);
  // A hexadecimal digit A to F lies above 2 and 3, as its character does.
  const int lanDriverDigit = versions->lan & 0xF;
  if (installedVersion > fileVersion)
    q.questions << UpdateStart::tr(
        "File contains older firmware than installed, do you really want to install the old version (could drive the "
        "Duvuri unaccessible)?");
  if (fileVersion < 9 && lanDriverDigit > 2)
    q.questions << UpdateStart::tr(
        "File contains old firmware not compatible with newer LAN driver, please install firmware Vx09 or higher! "
        "Continue?");
  if (fileVersion >= 9 && lanDriverDigit < 3)
    q.questions << UpdateStart::tr(
        "Firmware is not compatible with old LAN driver, please install LAN driver V03 or higher first! Continue?");
  return q;
}
Result runUpdateStart(Session& s, UpdateView& view, const UpdateStartInput& in, int& blockSequence) {
  blockSequence = 1;
  // Refusals before anything is sent.
  auto refuse = [](Outcome why, const QString& text) { return Result{why, text}; };
  const QFileInfo file(in.updateFilePath);
  if (!in.fileListed || in.updateFilePath.isEmpty() || !file.isFile() || !s.wlan())
    return refuse(s.wlan() ? Outcome::InputError : Outcome::NotConnected,
                  UpdateStart::tr("No connection or file available!"));
  // The size field has 32 bits; a larger file is refused before it is read into memory.
  if (file.size() > qint64(std::numeric_limits<std::uint32_t>::max()))
    return refuse(Outcome::InputError, UpdateTransfer::tooLargeText());
  QFile f(in.updateFilePath);
  if (!f.open(QIODevice::ReadOnly))
    return refuse(Outcome::FileError,
                  UpdateStart::tr("The file %1 cannot be read: %2").arg(in.updateFilePath, f.errorString()));
  QByteArray contents = f.readAll();
  f.close();
  if (contents.isEmpty()) return refuse(Outcome::InputError, UpdateTransfer::emptyFileText());

  // Name and extension come from the dialog's last file (it is shared with other pages).
  const QByteArray name = ansiFileName(in.dialogFileName);
  const QString ext = fileExtension(in.dialogFileName);
  if (!in.target) return refuse(Outcome::InputError, UpdateStart::tr("No Target selected!"));
  const UpdateTarget target = *in.target;
  if (!extensionAccepted(target, ext))
    return refuse(Outcome::InputError, target == UpdateTarget::SoftwareImage ? UpdateStart::tr("No  *.KWF File!")
                                                                             : UpdateStart::tr("No  *.BIN File!"));
  if (target == UpdateTarget::SoftwareImage) {
    const VersionQuestions q = softwareVersionQuestions(name, s.versions());
    if (!q.error.isEmpty()) return refuse(Outcome::InputError, q.error);
    for (const QString& question : q.questions)
      if (!view.confirm(question)) return {Outcome::Declined, QString()};
  }

  const UpdatePlan plan = UpdatePlan::of(target, contents.size());
  // A dry run ends here, before the first byte that would change the receiver.
  if (in.checkOnly)
    return Result::success(
        UpdateStart::tr("The update would start: %1. Nothing was sent to the receiver.").arg(plan.text()));

  const std::optional<ReceiverVersions> before = s.versions();
  const QByteArray digest = imageSha256(contents);
  qCDebug(lcUpdate).noquote() << "image:" << plan.text() << "sha256" << digest;
  view.setControlsEnabled(false);
  s.processPendingEvents();
  UpdateTransfer transfer(s, view, target, std::move(contents), name, blockSequence);
  Result result = transfer.run();
  view.setControlsEnabled(true);
  // A file refused before the transfer start sent nothing: its text says all.
  if (result.outcome == Outcome::InputError) return result;
  if (result.ok()) {
    const std::optional<ReceiverVersions> after = versionsAfterUpdate(s);
    result.details << versionChangeText(before, after);
  } else {
    result.details << transfer.stop().text();
  }
  result.details << imageSha256Text(digest);
  qCDebug(lcUpdate).noquote() << "update:" << outcomeName(result.outcome) << result.details.join(QStringLiteral(" | "));
  return result;
}

std::optional<ReceiverVersions> versionsAfterUpdate(Session& s) {
  // The receiver may restart with what it was sent: the link may go down and come back, and a receiver
  // still starting may leave the first question unanswered.
  bool expired = false;
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, &s, [&] {
    expired = true;
    s.notify();
  });
  bound.start(timing::scaledMs(update::kReceiverBackMs));
  s.setVersions(std::nullopt);
  for (int attempt = 0; attempt < update::kProbesAfterUpdate && !expired; ++attempt) {
    s.waitWhile([&] { return !s.wlan() && !expired && !s.cancelRequested() && !s.waitsAborted(); });
    if (!s.wlan() || s.cancelRequested() || s.waitsAborted()) break;
    const ProbeResult probe = runStatusProbe(s);
    if (probe.image != ActiveImage::None) {
      waitForVersionText(s, update::kVersionsAfterMs);
      break;
    }
    if (probe.result.outcome == Outcome::Cancelled) break;
  }
  return s.versions();
}

}  // namespace vkt
