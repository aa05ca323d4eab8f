#include "app/livecontrols.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QSignalBlocker>
#include <QStandardPaths>

namespace vkt {

LiveControls::LiveControls(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("liveControls"));
  m_liveButton = new QPushButton(tr("Live"), this);
  m_liveButton->setObjectName(QStringLiteral("liveButton"));
  m_liveButton->setCheckable(true);
  m_liveButton->setMinimumWidth(89);
  auto* pauseLabel = new QLabel(tr("Pause:"), this);
  m_pauseField = new QDoubleSpinBox(this);
  m_pauseField->setObjectName(QStringLiteral("livePauseField"));
  m_pauseField->setRange(0, 60);
  m_pauseField->setDecimals(1);
  m_pauseField->setSingleStep(0.5);
  m_pauseField->setValue(0);
  m_pauseField->setSuffix(tr(" s"));
  pauseLabel->setBuddy(m_pauseField);
  m_recordButton = new QPushButton(tr("Record"), this);
  m_recordButton->setObjectName(QStringLiteral("recordButton"));
  m_recordButton->setCheckable(true);
  m_recordButton->setMinimumWidth(89);
  m_folderButton = new QToolButton(this);
  m_folderButton->setObjectName(QStringLiteral("recordFolderButton"));
  m_folderButton->setText(QStringLiteral("..."));
  m_folderButton->setAccessibleName(tr("Folder for recorded pictures"));

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  // Two short rows: the page must fit a small screen beside the picture.
  grid->addWidget(m_liveButton, 0, 0);
  grid->addWidget(m_recordButton, 0, 1);
  auto* pause = new QHBoxLayout;
  pause->addStretch();
  pause->addWidget(pauseLabel);
  pause->addWidget(m_pauseField);
  pause->addWidget(m_folderButton);
  pause->addStretch();
  grid->addLayout(pause, 1, 0, 1, 2);

  m_chooseFolder = [this](const QString& current) {
    return QFileDialog::getExistingDirectory(this, tr("Folder for recorded pictures"), current);
  };
  connect(m_liveButton, &QPushButton::toggled, this, &LiveControls::liveToggled);
  connect(m_recordButton, &QPushButton::toggled, this, &LiveControls::recordToggled);
  connect(m_folderButton, &QToolButton::clicked, this, &LiveControls::chooseFolder);
}

int LiveControls::pauseMs() const { return int(m_pauseField->value() * 1000.0 + 0.5); }

void LiveControls::setRunning(bool running) {
  if (running) {
    m_pictures = m_recorded = 0;
    m_since.start();
    showCount();
  }
  const QSignalBlocker block(m_liveButton);
  m_liveButton->setChecked(running);
  m_liveButton->setEnabled(running || m_startAllowed);
}

void LiveControls::setStartAllowed(bool allowed) {
  m_startAllowed = allowed;
  m_liveButton->setEnabled(allowed || running());
}

void LiveControls::recordToggled(bool on) {
  if (on && m_folder.isEmpty()) {
    // The first time: where to.
    const QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString chosen = m_chooseFolder ? m_chooseFolder(start) : QString();
    if (chosen.isEmpty()) {
      const QSignalBlocker block(m_recordButton);
      m_recordButton->setChecked(false);
      return;
    }
    m_folder = chosen;
  }
  if (on)
    m_series = PictureSeries::inFolder(m_folder);
  else
    m_series.reset();
  m_recordButton->setToolTip(on ? tr("Recording into %1").arg(QDir::toNativeSeparators(m_folder)) : QString());
  showCount();
  Q_EMIT recordingChanged();
}

void LiveControls::chooseFolder() {
  const QString chosen = m_chooseFolder ? m_chooseFolder(m_folder) : QString();
  if (chosen.isEmpty()) return;
  m_folder = chosen;
  if (m_series) {
    m_series = PictureSeries::inFolder(m_folder);
    m_recordButton->setToolTip(tr("Recording into %1").arg(QDir::toNativeSeparators(m_folder)));
    Q_EMIT recordingChanged();
  }
  showCount();
}

void LiveControls::pictureTaken(const QString& recordedFile) {
  ++m_pictures;
  if (!recordedFile.isEmpty()) ++m_recorded;
  showCount();
}

void LiveControls::showCount() {
  const QLocale l;
  QStringList parts;
  if (running() || m_pictures > 0) {
    parts << tr("Pictures: %1").arg(m_pictures);
    const qint64 ms = m_since.isValid() ? m_since.elapsed() : 0;
    if (m_pictures > 1 && ms > 0) parts << tr("%1 a second").arg(l.toString(m_pictures * 1000.0 / ms, 'f', 1));
    if (m_recorded > 0) parts << tr("%1 recorded").arg(m_recorded);
  }
  Q_EMIT countChanged(parts.join(QStringLiteral("  \u00b7  ")));
}

}  // namespace vkt
