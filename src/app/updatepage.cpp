#include "app/updatepage.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "app/filedialogs.h"
#include "app/filedrop.h"
#include "update/updatereport.h"

namespace vkt {

UpdatePage::UpdatePage(const PageContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
  setObjectName(QStringLiteral("updatePage"));
  m_updateGroup = new QGroupBox(tr("Update Firmware"), this);
  m_updateGroup->setObjectName(QStringLiteral("updateGroup"));
  m_updateGroup->setMinimumSize(345, 257);
  setUpdateGroupEnabled(false);

  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
  };
  m_pocketRadio = new QRadioButton(tr("VKT Software"), m_updateGroup);
  named(m_pocketRadio, "pocketRadio");
  m_lanRadio = new QRadioButton(tr("LAN Driver"), m_updateGroup);
  named(m_lanRadio, "lanRadio");
  m_tqmRadio = new QRadioButton(tr("TQM/HBX Firmware"), m_updateGroup);
  named(m_tqmRadio, "tqmRadio");
  m_fileLabel = new QLabel(tr("File"), m_updateGroup);
  named(m_fileLabel, "fileLabel");
  m_applicationList = new QListWidget(m_updateGroup);
  named(m_applicationList, "applicationList");
  m_applicationList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // One line: the chosen file's name.
  m_applicationList->setFixedHeight(std::max(24, m_applicationList->fontMetrics().height() + 8));
  m_applicationList->setMinimumWidth(257);
  m_browseButton = new QPushButton(tr("Browse..."), m_updateGroup);
  named(m_browseButton, "browseButton");
  m_startButton = new QPushButton(tr("Start"), m_updateGroup);
  named(m_startButton, "startButton");
  m_sendLabel = new QLabel(tr("Bytes sent:"), m_updateGroup);
  named(m_sendLabel, "sendLabel");
  m_bytesLabel = new QLabel(QStringLiteral("0"), m_updateGroup);
  named(m_bytesLabel, "bytesLabel");
  // Both labels change with every packet: each has a fixed size, wide enough for its longest text, so
  // that a new text neither widens the group nor makes the page lay itself out again.
  {
    const QFontMetrics fm = m_sendLabel->fontMetrics();
    int sendWidth = 0;
    for (const QString& t : {m_sendLabel->text(), UpdateTransfer::clearingText(), UpdateTransfer::bytesSentText()})
      sendWidth = std::max(sendWidth, fm.horizontalAdvance(t));
    m_sendLabel->setFixedSize(sendWidth + 4, m_sendLabel->sizeHint().height());
    // Ten digits: the bytes of a file of up to 4 GiB.
    m_bytesLabel->setFixedSize(fm.horizontalAdvance(QStringLiteral("0000000000")) + 4,
                               m_bytesLabel->sizeHint().height());
  }
  m_sentProgress = new QProgressBar(m_updateGroup);
  named(m_sentProgress, "sentProgress");
  m_sentProgress->setRange(0, 100);
  m_sentProgress->setValue(0);
  // The rate and the time left in the bar's own text, after its percent.
  m_sentNote = new ProgressNote(this);
  m_sentNote->hide();
  m_sentNote->setAmountShown(false);
  m_sentNote->setShowIn([this](const QString& text) {
    m_sentProgress->setFormat(text.isEmpty() ? QStringLiteral("%p%") : QStringLiteral("%p%  \u00b7  ") + text);
  });

  auto* grid = new QGridLayout(m_updateGroup);
  grid->setContentsMargins(24, 12, 24, 16);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(6);
  grid->addWidget(m_pocketRadio, 0, 0, 1, 3);
  grid->addWidget(m_lanRadio, 1, 0, 1, 3);
  grid->addWidget(m_tqmRadio, 2, 0, 1, 3);
  grid->setRowMinimumHeight(3, 8);
  grid->addWidget(m_fileLabel, 4, 0);
  auto* fileRow = new QHBoxLayout;
  fileRow->setSpacing(6);
  fileRow->addWidget(m_applicationList, 1);
  fileRow->addWidget(m_browseButton);
  grid->addLayout(fileRow, 4, 1, 1, 2);
  m_planLabel = new QLabel(m_updateGroup);
  named(m_planLabel, "planLabel");
  m_planLabel->setWordWrap(true);
  grid->addWidget(m_planLabel, 5, 1, 1, 2);
  grid->setRowMinimumHeight(5, 6);
  grid->addWidget(m_startButton, 6, 0, 1, 2, Qt::AlignLeft);
  grid->setRowStretch(7, 1);
  grid->addWidget(m_sendLabel, 8, 0, 1, 2);
  grid->addWidget(m_bytesLabel, 8, 2);
  grid->addWidget(m_sentProgress, 9, 0, 1, 3);
  grid->setColumnStretch(2, 1);

  connect(m_pocketRadio, &QRadioButton::clicked, this, &UpdatePage::choosePocket);
  connect(m_lanRadio, &QRadioButton::clicked, this, &UpdatePage::chooseLan);
  connect(m_tqmRadio, &QRadioButton::clicked, this, &UpdatePage::chooseTqm);
  for (QRadioButton* radio : {m_pocketRadio, m_lanRadio, m_tqmRadio})
    connect(radio, &QRadioButton::toggled, this, &UpdatePage::showPlan);
  connect(m_startButton, &QPushButton::clicked, this, &UpdatePage::startUpdate);
  connect(m_browseButton, &QPushButton::clicked, this, &UpdatePage::fileOpen);
  new FileDrop(this, {QStringLiteral("KWF"), QStringLiteral("BIN")}, [this](const QString& p) { fileDropped(p); });

  m_deviceGroup = new QGroupBox(this);
  m_deviceGroup->setObjectName(QStringLiteral("deviceGroup"));
  m_deviceGroup->setMinimumSize(193, 97);
  m_deviceGroup->setEnabled(false);
  m_bootCheck = new QCheckBox(tr("Factory Image active"), m_deviceGroup);
  m_bootCheck->setObjectName(QStringLiteral("bootCheck"));
  m_configurationCheck = new QCheckBox(tr("VKT Software active"), m_deviceGroup);
  m_configurationCheck->setObjectName(QStringLiteral("configurationCheck"));
  auto* status = new QVBoxLayout(m_deviceGroup);
  status->setContentsMargins(16, 12, 16, 12);
  status->addWidget(m_bootCheck);
  status->addWidget(m_configurationCheck);

  m_syncButton = new QPushButton(tr("Synchronize"), this);
  m_syncButton->setObjectName(QStringLiteral("syncButton"));
  m_syncButton->setMinimumWidth(97);
  connect(m_syncButton, &QPushButton::clicked, this, &UpdatePage::syncRequested);

  // The update group on the left, the status group with "Synchronize" under it to its right; both keep
  // their size and stay at the top left when the window grows.
  auto* right = new QVBoxLayout;
  right->setContentsMargins(0, 8, 0, 0);
  right->setSpacing(23);
  right->addWidget(m_deviceGroup);
  right->addWidget(m_syncButton, 0, Qt::AlignHCenter);
  right->addStretch();
  auto* row = new QHBoxLayout;
  row->setSpacing(71);
  row->addWidget(m_updateGroup, 0, Qt::AlignTop);
  row->addLayout(right);
  row->addStretch();
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(32, 0, 32, 16);
  // 88 above the groups where there is room; less on a small screen.
  page->addSpacerItem(new QSpacerItem(0, 88, QSizePolicy::Minimum, QSizePolicy::Preferred));
  page->addLayout(row);
  page->addStretch();
}

void UpdatePage::setImageStatus(bool factoryActive, bool softwareActive) {
  m_bootCheck->setChecked(factoryActive);
  m_configurationCheck->setChecked(softwareActive);
}

void UpdatePage::setUpdateGroupEnabled(bool enabled) {
  m_updateGroup->setEnabled(enabled);
  QPalette pal = m_updateGroup->palette();
  pal.setColor(QPalette::WindowText, enabled ? QColor(0, 0, 0) : QColor(128, 128, 128));
  m_updateGroup->setPalette(pal);
}

// The radio buttons only prepare the dialog; the chosen file stays.
void UpdatePage::choosePocket() {
  m_ctx.openDialog.setDefaultExt(QStringLiteral("*.Kwf"));
  m_ctx.openDialog.setFilter(tr("Duvuri Software *.Kwf|*.Kwf"));
}

void UpdatePage::chooseLan() {
  m_ctx.openDialog.setDefaultExt(QStringLiteral("*.Bin"));
  m_ctx.openDialog.setFilter(tr("LAN Driver *.Bin|*.Bin"));
}

void UpdatePage::chooseTqm() {
  m_ctx.openDialog.setDefaultExt(QStringLiteral("*.Bin"));
  m_ctx.openDialog.setFilter(tr("TQM/HBX Firmware *.Bin|*.Bin"));
}

void UpdatePage::fileOpen() {
  if (!m_ctx.openDialog.execute(this)) return;
  takeChosenFile();
}

void UpdatePage::fileDropped(const QString& path) {
  // Only where Browse... could choose one now (not during a transfer).
  if (!m_browseButton->isEnabled()) return;
  m_ctx.openDialog.choose(path);
  takeChosenFile();
}

void UpdatePage::takeChosenFile() {
  m_updateFilePath = m_ctx.openDialog.fileName();
  m_applicationList->clear();
  m_applicationList->addItem(QFileInfo(m_updateFilePath).fileName());
  showPlan();
}

// Before Start: what it would send. The checks themselves come with Start (or vktctl update --check).
void UpdatePage::showPlan() {
  const QFileInfo file(m_updateFilePath);
  std::optional<UpdateTarget> target;
  if (m_pocketRadio->isChecked())
    target = UpdateTarget::SoftwareImage;
  else if (m_lanRadio->isChecked())
    target = UpdateTarget::LanDriver;
  else if (m_tqmRadio->isChecked())
    target = UpdateTarget::Firmware;
  if (!target || m_updateFilePath.isEmpty() || !file.isFile() || file.size() == 0) {
    m_planLabel->clear();
    return;
  }
  m_planLabel->setText(tr("Start sends: %1").arg(UpdatePlan::of(*target, file.size()).text()));
}

Result UpdatePage::startUpdate() {
  UpdateStartInput in;
  in.fileListed = m_applicationList->count() > 0;
  in.updateFilePath = m_updateFilePath;
  in.dialogFileName = m_ctx.openDialog.fileName();
  if (m_pocketRadio->isChecked())
    in.target = UpdateTarget::SoftwareImage;
  else if (m_lanRadio->isChecked())
    in.target = UpdateTarget::LanDriver;
  else if (m_tqmRadio->isChecked())
    in.target = UpdateTarget::Firmware;
  const HistoryStamp stamp(activityName(in.target == UpdateTarget::LanDriver  ? Activity::DriverUpdate
                                        : in.target == UpdateTarget::Firmware ? Activity::FirmwareUpdate
                                                                              : Activity::SoftwareUpdate));
  const Result result = runUpdateStart(m_ctx.session, *this, in, m_blockSequence);
  // The box shows the final values behind it.
  m_throttle.flush();
  m_ctx.addHistory(stamp.entry(result, m_updateFilePath));
  if (!m_ctx.session.waitsAborted()) showResult(m_ctx.prompter, result);
  return result;
}

// A packet goes out every few dozen microseconds: the labels and the bar follow at the throttle's pace.
void UpdatePage::setSendLabel(const QString& text) {
  m_throttle.set(m_sendLabel, [this, text] { m_sendLabel->setText(text); });
}

void UpdatePage::setBytesLabel(qint64 number) {
  m_bytesShown = number;
  m_throttle.set(m_bytesLabel, [this, number] { m_bytesLabel->setText(QString::number(number)); });
}

void UpdatePage::setProgress(int percent) {
  // Beside a percent the bytes label holds the bytes sent (during the erase it counts ticks).
  if (percent == 0 || !m_sentNote->meter().started() || m_bytesShown < m_sentNote->meter().done())
    m_sentNote->start(QFileInfo(m_updateFilePath).size(), 1, ProgressNote::Unit::Bytes);
  const qint64 bytes = m_bytesShown;
  m_throttle.set(m_sentProgress, [this, percent, bytes] {
    m_sentNote->update(bytes);
    setBarValue(m_sentProgress, percent);
  });
}

bool UpdatePage::confirm(const QString& text) {
  m_throttle.flush();
  return m_ctx.prompter.confirm(text);
}

void UpdatePage::setControlsEnabled(bool enabled) {
  m_throttle.flush();
  // The controls go off for exactly the transfer (after the checks and questions), and on again after its box.
  if (!enabled && !m_transfer) {
    m_transfer = m_lanRadio->isChecked()   ? Activity::DriverUpdate
                 : m_tqmRadio->isChecked() ? Activity::FirmwareUpdate
                                           : Activity::SoftwareUpdate;
    Q_EMIT activityChanged(*m_transfer, true);
  } else if (enabled && m_transfer) {
    Q_EMIT activityChanged(*std::exchange(m_transfer, std::nullopt), false);
  }
  // The choices go off with Start; the bar and the counters stay enabled, so they are not drawn greyed while
  // the transfer they show runs.
  for (QWidget* w :
       std::initializer_list<QWidget*>{m_browseButton, m_pocketRadio, m_lanRadio, m_tqmRadio, m_applicationList})
    w->setEnabled(enabled);
  m_startGate.setOwn(m_startButton, enabled);
  m_startGate.setOwn(m_syncButton, enabled);
  Q_EMIT controlsEnabledChanged(enabled);
}

}  // namespace vkt
