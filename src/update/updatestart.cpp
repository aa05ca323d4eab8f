#include "update/updatestart.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <limits>

namespace vkt {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("UpdateStart", text); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A version number from two characters: the units digit, plus ten when the tens place is "1".
int twoPlaceVersion(char tens, char units) { return (units - '0') + (tens == '1' ? 10 : 0); }

}  // namespace

QByteArray ansiFileName(const QString& path) { return QFileInfo(path).fileName().toLatin1(); }

QString fileExtension(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : name.mid(dot);
}

bool extensionAccepted(UpdateTarget target, const QString& ext) {
  if (target == UpdateTarget::SoftwareImage) return ext == QLatin1String(".KWF") || ext == QLatin1String(".kwf");
  return ext == QLatin1String(".BIN") || ext == QLatin1String(".bin");
}

VersionQuestions softwareVersionQuestions(const QByteArray& name, const QString& versionText) {
  VersionQuestions q;
  // The file's version sits at characters 9 and 10 of its name, the installed one at 20 and 21 of the
  // version text, the LAN driver's last digit at 7.
  if (name.size() < 10) {
    q.error = tr("The file name \"%1\" is too short: its version is read from characters 9 and 10!")
                  .arg(QString::fromLatin1(name));
    return q;
  }
  if (!isDigit(name[9])) {
    q.error = tr("The file name \"%1\" has no version digit at character 10!").arg(QString::fromLatin1(name));
    return q;
  }
  const QByteArray version = versionText.toLatin1();
  if (version.size() < 21) {
    q.error = tr("The versions of the device are not known: please synchronize first!");
    return q;
  }
  if (!isDigit(version[20])) {
    q.error = tr("The software version of the device (%1) has no decimal digit at character 21!").arg(versionText);
    return q;
  }
  const int fileVersion = twoPlaceVersion(name[8], name[9]);
  const int installedVersion = twoPlaceVersion(version[19], version[20]);
  const char lanDriverDigit = version[6];
  if (installedVersion > fileVersion)
    q.questions << tr(
        "File contains older firmware than installed, do you really want to install the old version (could drive the "
        "Duvuri unaccessible)?");
  if (fileVersion < 9 && lanDriverDigit > '2')
    q.questions << tr(
        "File contains old firmware not compatible with newer LAN driver, please install firmware Vx09 or higher! "
        "Continue?");
  if (fileVersion >= 9 && lanDriverDigit < '3')
    q.questions << tr(
        "Firmware is not compatible with old LAN driver, please install LAN driver V03 or higher first! Continue?");
  return q;
}

StartResult runUpdateStart(Session& s, UpdateView& view, const UpdateStartInput& in, int& blockSequence) {
  blockSequence = 1;
  const QFileInfo file(in.updateFilePath);
  if (!in.fileListed || in.updateFilePath.isEmpty() || !file.isFile() || !s.wlan()) {
    view.information(tr("No connection or file available!"));
    return StartResult::Refused;
  }
  // The size field has 32 bits; a larger file is refused before it is read into memory.
  if (file.size() > qint64(std::numeric_limits<std::uint32_t>::max())) {
    view.information(UpdateTransfer::tooLargeText());
    return StartResult::Refused;
  }
  QFile f(in.updateFilePath);
  if (!f.open(QIODevice::ReadOnly)) {
    view.information(tr("The file %1 cannot be read: %2").arg(in.updateFilePath, f.errorString()));
    return StartResult::Refused;
  }
  QByteArray contents = f.readAll();
  f.close();
  if (contents.isEmpty()) {
    view.information(UpdateTransfer::emptyFileText());
    return StartResult::Refused;
  }

  // Name and extension come from the dialog's last file (it is shared with other pages).
  const QByteArray name = ansiFileName(in.dialogFileName);
  const QString ext = fileExtension(in.dialogFileName);
  s.ResultMessage = tr("No Target selected!");
  if (!in.target) {
    view.information(s.ResultMessage);
    return StartResult::Refused;
  }
  const UpdateTarget target = *in.target;
  if (!extensionAccepted(target, ext)) {
    view.information(target == UpdateTarget::SoftwareImage ? tr("No  *.KWF File!") : tr("No  *.BIN File!"));
    return StartResult::Refused;
  }
  if (target == UpdateTarget::SoftwareImage) {
    const VersionQuestions q = softwareVersionQuestions(name, s.versionText());
    if (!q.error.isEmpty()) {
      view.information(q.error);
      return StartResult::Refused;
    }
    for (const QString& question : q.questions)
      if (!view.confirm(question)) return StartResult::Declined;
  }

  view.setControlsEnabled(false);
  s.processPendingEvents();
  const bool ok = RunUpdateTransfer(s, view, target, contents, name, blockSequence);
  view.showOutcome(s.ResultMessage, ok);
  view.setControlsEnabled(true);
  return ok ? StartResult::Succeeded : StartResult::Failed;
}

}  // namespace vkt
