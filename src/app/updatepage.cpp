#include "app/updatepage.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "app/filedialogs.h"

namespace vkt {

UpdatePage::UpdatePage(const PageContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
  setObjectName(QStringLiteral("updatePage"));
  GB_Download = new QGroupBox(tr("Update Firmware"), this);
  GB_Download->setObjectName(QStringLiteral("GB_Download"));
  GB_Download->setMinimumSize(345, 257);
  setUpdateGroupEnabled(false);

  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
  };
  RB_Pocket = new QRadioButton(tr("VKT Software"), GB_Download);
  named(RB_Pocket, "RB_Pocket");
  RB_LAN = new QRadioButton(tr("LAN Driver"), GB_Download);
  named(RB_LAN, "RB_LAN");
  RB_TQM = new QRadioButton(tr("TQM/HBX Firmware"), GB_Download);
  named(RB_TQM, "RB_TQM");
  Label2 = new QLabel(tr("File"), GB_Download);
  named(Label2, "Label2");
  LB_Applikation = new QListWidget(GB_Download);
  named(LB_Applikation, "LB_Applikation");
  LB_Applikation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // One line: the chosen file's name.
  LB_Applikation->setFixedHeight(std::max(24, LB_Applikation->fontMetrics().height() + 8));
  LB_Applikation->setMinimumWidth(257);
  B_Start = new QPushButton(tr("Start"), GB_Download);
  named(B_Start, "B_Start");
  L_Send = new QLabel(tr("Bytes sent:"), GB_Download);
  named(L_Send, "L_Send");
  L_Bytes = new QLabel(QStringLiteral("0"), GB_Download);
  named(L_Bytes, "L_Bytes");
  // Both labels change with every packet: each has a fixed size, wide enough for its longest text, so
  // that a new text neither widens the group nor makes the page lay itself out again.
  {
    const QFontMetrics fm = L_Send->fontMetrics();
    int sendWidth = 0;
    for (const QString& t : {L_Send->text(), UpdateTransfer::clearingText(), UpdateTransfer::bytesSentText()})
      sendWidth = std::max(sendWidth, fm.horizontalAdvance(t));
    L_Send->setFixedSize(sendWidth + 4, L_Send->sizeHint().height());
    // Ten digits: the bytes of a file of up to 4 GiB.
    L_Bytes->setFixedSize(fm.horizontalAdvance(QStringLiteral("0000000000")) + 4, L_Bytes->sizeHint().height());
  }
  PB_Sent = new QProgressBar(GB_Download);
  named(PB_Sent, "PB_Sent");
  PB_Sent->setRange(0, 100);
  PB_Sent->setValue(0);

  auto* grid = new QGridLayout(GB_Download);
  grid->setContentsMargins(24, 12, 24, 16);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(6);
  grid->addWidget(RB_Pocket, 0, 0, 1, 3);
  grid->addWidget(RB_LAN, 1, 0, 1, 3);
  grid->addWidget(RB_TQM, 2, 0, 1, 3);
  grid->setRowMinimumHeight(3, 8);
  grid->addWidget(Label2, 4, 0);
  grid->addWidget(LB_Applikation, 4, 1, 1, 2);
  grid->setRowMinimumHeight(5, 6);
  grid->addWidget(B_Start, 6, 0, 1, 2, Qt::AlignLeft);
  grid->setRowStretch(7, 1);
  grid->addWidget(L_Send, 8, 0, 1, 2);
  grid->addWidget(L_Bytes, 8, 2);
  grid->addWidget(PB_Sent, 9, 0, 1, 3);
  grid->setColumnStretch(2, 1);

  connect(RB_Pocket, &QRadioButton::clicked, this, &UpdatePage::RB_PocketClick);
  connect(RB_LAN, &QRadioButton::clicked, this, &UpdatePage::RB_LANClick);
  connect(RB_TQM, &QRadioButton::clicked, this, &UpdatePage::RB_TQMClick);
  connect(B_Start, &QPushButton::clicked, this, &UpdatePage::B_StartClick);

  GroupBox3 = new QGroupBox(this);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  GroupBox3->setMinimumSize(193, 97);
  GroupBox3->setEnabled(false);
  CB_Boot = new QCheckBox(tr("Factory Image active"), GroupBox3);
  CB_Boot->setObjectName(QStringLiteral("CB_Boot"));
  CB_Konfiguration = new QCheckBox(tr("VKT Software active"), GroupBox3);
  CB_Konfiguration->setObjectName(QStringLiteral("CB_Konfiguration"));
  auto* status = new QVBoxLayout(GroupBox3);
  status->setContentsMargins(16, 12, 16, 12);
  status->addWidget(CB_Boot);
  status->addWidget(CB_Konfiguration);

  B_Sync = new QPushButton(tr("Synchronize"), this);
  B_Sync->setObjectName(QStringLiteral("B_Sync"));
  B_Sync->setMinimumWidth(97);

  // The update group on the left, the status group with "Synchronize" under it to its right; both keep
  // their size and stay at the top left when the window grows.
  auto* right = new QVBoxLayout;
  right->setContentsMargins(0, 8, 0, 0);
  right->setSpacing(23);
  right->addWidget(GroupBox3);
  right->addWidget(B_Sync, 0, Qt::AlignHCenter);
  right->addStretch();
  auto* row = new QHBoxLayout;
  row->setSpacing(71);
  row->addWidget(GB_Download, 0, Qt::AlignTop);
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
  CB_Boot->setChecked(factoryActive);
  CB_Konfiguration->setChecked(softwareActive);
}

void UpdatePage::setUpdateGroupEnabled(bool enabled) {
  GB_Download->setEnabled(enabled);
  QPalette pal = GB_Download->palette();
  pal.setColor(QPalette::WindowText, enabled ? QColor(0, 0, 0) : QColor(128, 128, 128));
  GB_Download->setPalette(pal);
}

// The radio buttons only prepare the dialog; the chosen file stays.
void UpdatePage::RB_PocketClick() {
  m_ctx.openDialog.setDefaultExt(QStringLiteral("*.Kwf"));
  m_ctx.openDialog.setFilter(tr("Duvuri Software *.Kwf|*.Kwf"));
}

void UpdatePage::RB_LANClick() {
  m_ctx.openDialog.setDefaultExt(QStringLiteral("*.Bin"));
  m_ctx.openDialog.setFilter(tr("LAN Driver *.Bin|*.Bin"));
}

void UpdatePage::RB_TQMClick() {
  m_ctx.openDialog.setDefaultExt(QStringLiteral("*.Bin"));
  m_ctx.openDialog.setFilter(tr("TQM/HBX Firmware *.Bin|*.Bin"));
}

void UpdatePage::fileOpen() {
  if (!m_ctx.openDialog.execute(this)) return;
  UpdateFilePath = m_ctx.openDialog.fileName();
  LB_Applikation->clear();
  LB_Applikation->addItem(QFileInfo(UpdateFilePath).fileName());
}

Result UpdatePage::B_StartClick() {
  UpdateStartInput in;
  in.fileListed = LB_Applikation->count() > 0;
  in.updateFilePath = UpdateFilePath;
  in.dialogFileName = m_ctx.openDialog.fileName();
  if (RB_Pocket->isChecked())
    in.target = UpdateTarget::SoftwareImage;
  else if (RB_LAN->isChecked())
    in.target = UpdateTarget::LanDriver;
  else if (RB_TQM->isChecked())
    in.target = UpdateTarget::Firmware;
  return runUpdateStart(m_ctx.session, *this, in, BlockSequence);
}

// A packet goes out every few dozen microseconds: the labels and the bar follow at the throttle's pace.
void UpdatePage::setSendLabel(const QString& text) {
  m_throttle.set(L_Send, [this, text] { L_Send->setText(text); });
}

void UpdatePage::setBytesLabel(qint64 number) {
  m_throttle.set(L_Bytes, [this, number] { L_Bytes->setText(QString::number(number)); });
}

void UpdatePage::setProgress(int percent) {
  m_throttle.set(PB_Sent, [this, percent] { setBarValue(PB_Sent, percent); });
}

// A box shows the final values behind it.
void UpdatePage::information(const QString& text) {
  m_throttle.flush();
  m_ctx.prompter.information(text);
}

bool UpdatePage::confirm(const QString& text) {
  m_throttle.flush();
  return m_ctx.prompter.confirm(text);
}

void UpdatePage::setControlsEnabled(bool enabled) {
  m_throttle.flush();
  // The controls go off for exactly the transfer (after the checks and questions), and on again after its box.
  if (!enabled && !m_transfer) {
    m_transfer = RB_LAN->isChecked()   ? Activity::DriverUpdate
                 : RB_TQM->isChecked() ? Activity::FirmwareUpdate
                                       : Activity::SoftwareUpdate;
    Q_EMIT activityChanged(*m_transfer, true);
  } else if (enabled && m_transfer) {
    Q_EMIT activityChanged(*std::exchange(m_transfer, std::nullopt), false);
  }
  B_Start->setEnabled(enabled);
  B_Sync->setEnabled(enabled);
  Q_EMIT controlsEnabledChanged(enabled);
}

}  // namespace vkt
