#include "app/updatepage.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "app/filedialogs.h"
#include "update/updatereport.h"

namespace vkt {

UpdatePage::UpdatePage(const PageContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
  setObjectName(QStringLiteral("updatePage"));
  updateGroup = new QGroupBox(tr("Update Firmware"), this);
  updateGroup->setObjectName(QStringLiteral("updateGroup"));
  updateGroup->setMinimumSize(345, 257);
  setUpdateGroupEnabled(false);

  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
  };
  pocketRadio = new QRadioButton(tr("VKT Software"), updateGroup);
  named(pocketRadio, "pocketRadio");
  lanRadio = new QRadioButton(tr("LAN Driver"), updateGroup);
  named(lanRadio, "lanRadio");
  tqmRadio = new QRadioButton(tr("TQM/HBX Firmware"), updateGroup);
  named(tqmRadio, "tqmRadio");
  fileLabel = new QLabel(tr("File"), updateGroup);
  named(fileLabel, "fileLabel");
  applicationList = new QListWidget(updateGroup);
  named(applicationList, "applicationList");
  applicationList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // One line: the chosen file's name.
  applicationList->setFixedHeight(std::max(24, applicationList->fontMetrics().height() + 8));
  applicationList->setMinimumWidth(257);
  browseButton = new QPushButton(tr("Browse..."), updateGroup);
  named(browseButton, "browseButton");
  startButton = new QPushButton(tr("Start"), updateGroup);
  named(startButton, "startButton");
  sendLabel = new QLabel(tr("Bytes sent:"), updateGroup);
  named(sendLabel, "sendLabel");
  bytesLabel = new QLabel(QStringLiteral("0"), updateGroup);
  named(bytesLabel, "bytesLabel");
  // Both labels change with every packet: each has a fixed size, wide enough for its longest text, so
  // that a new text neither widens the group nor makes the page lay itself out again.
  {
    const QFontMetrics fm = sendLabel->fontMetrics();
    int sendWidth = 0;
    for (const QString& t : {sendLabel->text(), UpdateTransfer::clearingText(), UpdateTransfer::bytesSentText()})
      sendWidth = std::max(sendWidth, fm.horizontalAdvance(t));
    sendLabel->setFixedSize(sendWidth + 4, sendLabel->sizeHint().height());
    // Ten digits: the bytes of a file of up to 4 GiB.
    bytesLabel->setFixedSize(fm.horizontalAdvance(QStringLiteral("0000000000")) + 4, bytesLabel->sizeHint().height());
  }
  sentProgress = new QProgressBar(updateGroup);
  named(sentProgress, "sentProgress");
  sentProgress->setRange(0, 100);
  sentProgress->setValue(0);

  auto* grid = new QGridLayout(updateGroup);
  grid->setContentsMargins(24, 12, 24, 16);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(6);
  grid->addWidget(pocketRadio, 0, 0, 1, 3);
  grid->addWidget(lanRadio, 1, 0, 1, 3);
  grid->addWidget(tqmRadio, 2, 0, 1, 3);
  grid->setRowMinimumHeight(3, 8);
  grid->addWidget(fileLabel, 4, 0);
  auto* fileRow = new QHBoxLayout;
  fileRow->setSpacing(6);
  fileRow->addWidget(applicationList, 1);
  fileRow->addWidget(browseButton);
  grid->addLayout(fileRow, 4, 1, 1, 2);
  planLabel = new QLabel(updateGroup);
  named(planLabel, "planLabel");
  planLabel->setWordWrap(true);
  grid->addWidget(planLabel, 5, 1, 1, 2);
  grid->setRowMinimumHeight(5, 6);
  grid->addWidget(startButton, 6, 0, 1, 2, Qt::AlignLeft);
  grid->setRowStretch(7, 1);
  grid->addWidget(sendLabel, 8, 0, 1, 2);
  grid->addWidget(bytesLabel, 8, 2);
  grid->addWidget(sentProgress, 9, 0, 1, 3);
  grid->setColumnStretch(2, 1);

  connect(pocketRadio, &QRadioButton::clicked, this, &UpdatePage::choosePocket);
  connect(lanRadio, &QRadioButton::clicked, this, &UpdatePage::chooseLan);
  connect(tqmRadio, &QRadioButton::clicked, this, &UpdatePage::chooseTqm);
  for (QRadioButton* radio : {pocketRadio, lanRadio, tqmRadio})
    connect(radio, &QRadioButton::toggled, this, &UpdatePage::showPlan);
  connect(startButton, &QPushButton::clicked, this, &UpdatePage::startUpdate);
  connect(browseButton, &QPushButton::clicked, this, &UpdatePage::fileOpen);

  deviceGroup = new QGroupBox(this);
  deviceGroup->setObjectName(QStringLiteral("deviceGroup"));
  deviceGroup->setMinimumSize(193, 97);
  deviceGroup->setEnabled(false);
  bootCheck = new QCheckBox(tr("Factory Image active"), deviceGroup);
  bootCheck->setObjectName(QStringLiteral("bootCheck"));
  configurationCheck = new QCheckBox(tr("VKT Software active"), deviceGroup);
  configurationCheck->setObjectName(QStringLiteral("configurationCheck"));
  auto* status = new QVBoxLayout(deviceGroup);
  status->setContentsMargins(16, 12, 16, 12);
  status->addWidget(bootCheck);
  status->addWidget(configurationCheck);

  syncButton = new QPushButton(tr("Synchronize"), this);
  syncButton->setObjectName(QStringLiteral("syncButton"));
  syncButton->setMinimumWidth(97);
  connect(syncButton, &QPushButton::clicked, this, &UpdatePage::syncRequested);

  // The update group on the left, the status group with "Synchronize" under it to its right; both keep
  // their size and stay at the top left when the window grows.
  auto* right = new QVBoxLayout;
  right->setContentsMargins(0, 8, 0, 0);
  right->setSpacing(23);
  right->addWidget(deviceGroup);
  right->addWidget(syncButton, 0, Qt::AlignHCenter);
  right->addStretch();
  auto* row = new QHBoxLayout;
  row->setSpacing(71);
  row->addWidget(updateGroup, 0, Qt::AlignTop);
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
  bootCheck->setChecked(factoryActive);
  configurationCheck->setChecked(softwareActive);
}

void UpdatePage::setUpdateGroupEnabled(bool enabled) {
  updateGroup->setEnabled(enabled);
  QPalette pal = updateGroup->palette();
  pal.setColor(QPalette::WindowText, enabled ? QColor(0, 0, 0) : QColor(128, 128, 128));
  updateGroup->setPalette(pal);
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
  updateFilePath = m_ctx.openDialog.fileName();
  applicationList->clear();
  applicationList->addItem(QFileInfo(updateFilePath).fileName());
  showPlan();
}

// Before Start: what it would send. The checks themselves come with Start (or vktctl update --check).
void UpdatePage::showPlan() {
  const QFileInfo file(updateFilePath);
  std::optional<UpdateTarget> target;
  if (pocketRadio->isChecked())
    target = UpdateTarget::SoftwareImage;
  else if (lanRadio->isChecked())
    target = UpdateTarget::LanDriver;
  else if (tqmRadio->isChecked())
    target = UpdateTarget::Firmware;
  if (!target || updateFilePath.isEmpty() || !file.isFile() || file.size() == 0) {
    planLabel->clear();
    return;
  }
  planLabel->setText(tr("Start sends: %1").arg(UpdatePlan::of(*target, file.size()).text()));
}

Result UpdatePage::startUpdate() {
  UpdateStartInput in;
  in.fileListed = applicationList->count() > 0;
  in.updateFilePath = updateFilePath;
  in.dialogFileName = m_ctx.openDialog.fileName();
  if (pocketRadio->isChecked())
    in.target = UpdateTarget::SoftwareImage;
  else if (lanRadio->isChecked())
    in.target = UpdateTarget::LanDriver;
  else if (tqmRadio->isChecked())
    in.target = UpdateTarget::Firmware;
  const Result result = runUpdateStart(m_ctx.session, *this, in, blockSequence);
  // The box shows the final values behind it.
  m_throttle.flush();
  if (!m_ctx.session.waitsAborted()) showResult(m_ctx.prompter, result);
  return result;
}

// A packet goes out every few dozen microseconds: the labels and the bar follow at the throttle's pace.
void UpdatePage::setSendLabel(const QString& text) {
  m_throttle.set(sendLabel, [this, text] { sendLabel->setText(text); });
}

void UpdatePage::setBytesLabel(qint64 number) {
  m_throttle.set(bytesLabel, [this, number] { bytesLabel->setText(QString::number(number)); });
}

void UpdatePage::setProgress(int percent) {
  m_throttle.set(sentProgress, [this, percent] { setBarValue(sentProgress, percent); });
}

bool UpdatePage::confirm(const QString& text) {
  m_throttle.flush();
  return m_ctx.prompter.confirm(text);
}

void UpdatePage::setControlsEnabled(bool enabled) {
  m_throttle.flush();
  // The controls go off for exactly the transfer (after the checks and questions), and on again after its box.
  if (!enabled && !m_transfer) {
    m_transfer = lanRadio->isChecked()   ? Activity::DriverUpdate
                 : tqmRadio->isChecked() ? Activity::FirmwareUpdate
                                         : Activity::SoftwareUpdate;
    Q_EMIT activityChanged(*m_transfer, true);
  } else if (enabled && m_transfer) {
    Q_EMIT activityChanged(*std::exchange(m_transfer, std::nullopt), false);
  }
  // The choices go off with Start; the bar and the counters stay enabled, so they are not drawn greyed while
  // the transfer they show runs.
  for (QWidget* w : std::initializer_list<QWidget*>{browseButton, pocketRadio, lanRadio, tqmRadio, applicationList})
    w->setEnabled(enabled);
  m_startGate.setOwn(startButton, enabled);
  m_startGate.setOwn(syncButton, enabled);
  Q_EMIT controlsEnabledChanged(enabled);
}

}  // namespace vkt
