#include "app/filedialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "common/userfolders.h"

namespace vkt {

OpenDialog::OpenDialog()
    : m_defaultExt(QStringLiteral("*.KWF")),
      m_filter(QCoreApplication::translate("OpenDialog", "Duvuri Software *.KWF|*.KWF|LAN Driver *.BIN|*.BIN")) {}

QStringList OpenDialog::nameFilters() const {
  const QStringList parts = m_filter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString pattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
    // The dialog shows the pattern in brackets after the name: a name that ends with it already loses it there
    // ("Duvuri Software (*.KWF)", not "Duvuri Software *.KWF (*.KWF)").
    QString name = parts[i].trimmed();
    if (name.endsWith(pattern) && name.size() > pattern.size()) name = name.chopped(pattern.size()).trimmed();
    filters << QStringLiteral("%1 (%2)").arg(name, pattern);
  }
  return filters;
}

QString OpenDialog::preselectedFile() const {
  if (m_fileName.isEmpty()) return {};
  QString suffix = m_defaultExt;
  if (suffix.startsWith(QLatin1String("*."))) suffix.remove(0, 2);
  // A driver's name is no answer where a software image is asked for, nor the other way round.
  return QFileInfo(m_fileName).suffix().compare(suffix, Qt::CaseInsensitive) == 0 ? m_fileName : QString();
}

bool OpenDialog::execute(QWidget* parent) {
  QString chosen;
  if (m_chooser) {
    chosen = m_chooser(*this);
  } else {
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters(nameFilters());
    QString suffix = m_defaultExt;
    if (suffix.startsWith(QLatin1String("*."))) suffix.remove(0, 2);
    dlg.setDefaultSuffix(suffix);
    dlg.setDirectory(m_folder.isEmpty() ? defaultUserFolder() : m_folder);
    if (const QString file = preselectedFile(); !file.isEmpty()) dlg.selectFile(file);
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) chosen = dlg.selectedFiles().first();
  }
  if (chosen.isEmpty()) return false;
  choose(chosen);
  return true;
}

void OpenDialog::choose(const QString& path) {
  m_earlierFileName = m_fileName;
  m_earlierFolder = m_folder;
  m_fileName = QFileInfo(path).absoluteFilePath();
  m_folder = QFileInfo(path).absolutePath();
}

void OpenDialog::undoChoice() {
  m_fileName = m_earlierFileName;
  m_folder = m_earlierFolder;
}

}  // namespace vkt
