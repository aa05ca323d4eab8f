#include "app/updatepage.h"

#include <QFileInfo>

#include "app/mainwindow.h"

namespace vkt {

UpdatePage::UpdatePage(TFMain& main, QWidget* parent) : QWidget(parent), m_main(main) {
  setObjectName(QStringLiteral("TS_Download"));
  GB_Download = new QGroupBox(tr("Update Firmware"), this);
  GB_Download->setObjectName(QStringLiteral("GB_Download"));
  GB_Download->setGeometry(32, 88, 345, 257);
  setUpdateGroupEnabled(false);

  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
  };
  RB_Pocket = new QRadioButton(tr("VKT Software"), GB_Download);
  named(RB_Pocket, "RB_Pocket")->setGeometry(24, 28, 150, 17);
  RB_LAN = new QRadioButton(tr("LAN Driver"), GB_Download);
  named(RB_LAN, "RB_LAN")->setGeometry(24, 52, 150, 17);
  RB_TQM = new QRadioButton(tr("TQM/HBX Firmware"), GB_Download);
  named(RB_TQM, "RB_TQM")->setGeometry(24, 76, 150, 17);
  Label2 = new QLabel(tr("File"), GB_Download);
  named(Label2, "Label2")->setGeometry(24, 112, 40, 17);
  LB_Applikation = new QListWidget(GB_Download);
  named(LB_Applikation, "LB_Applikation")->setGeometry(64, 108, 257, 24);
  LB_Applikation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  B_Start = new QPushButton(tr("Start"), GB_Download);
  named(B_Start, "B_Start")->setGeometry(24, 148, 75, 25);
  L_Send = new QLabel(tr("Bytes sent:"), GB_Download);
  named(L_Send, "L_Send")->setGeometry(24, 192, 110, 17);
  L_Bytes = new QLabel(QStringLiteral("0"), GB_Download);
  named(L_Bytes, "L_Bytes")->setGeometry(140, 192, 120, 17);
  PB_Sent = new QProgressBar(GB_Download);
  named(PB_Sent, "PB_Sent")->setGeometry(24, 220, 297, 17);
  PB_Sent->setRange(0, 100);
  PB_Sent->setValue(0);

  connect(RB_Pocket, &QRadioButton::clicked, this, &UpdatePage::RB_PocketClick);
  connect(RB_LAN, &QRadioButton::clicked, this, &UpdatePage::RB_LANClick);
  connect(RB_TQM, &QRadioButton::clicked, this, &UpdatePage::RB_TQMClick);
  connect(B_Start, &QPushButton::clicked, this, &UpdatePage::B_StartClick);

  GroupBox3 = new QGroupBox(this);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  GroupBox3->setGeometry(448, 96, 193, 97);
  GroupBox3->setEnabled(false);
  CB_Boot = new QCheckBox(tr("Factory Image active"), GroupBox3);
  CB_Boot->setObjectName(QStringLiteral("CB_Boot"));
  CB_Boot->setGeometry(16, 19, 153, 17);
  CB_Konfiguration = new QCheckBox(tr("VKT Software active"), GroupBox3);
  CB_Konfiguration->setObjectName(QStringLiteral("CB_Konfiguration"));
  CB_Konfiguration->setGeometry(16, 56, 161, 17);

  B_Sync = new QPushButton(tr("Synchronize"), this);
  B_Sync->setObjectName(QStringLiteral("B_Sync"));
  B_Sync->setGeometry(496, 216, 97, 25);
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
  m_main.OD_App.setDefaultExt(QStringLiteral("*.Kwf"));
  m_main.OD_App.setFilter(QStringLiteral("Duvuri Software *.Kwf|*.Kwf"));
}

void UpdatePage::RB_LANClick() {
  m_main.OD_App.setDefaultExt(QStringLiteral("*.Bin"));
  m_main.OD_App.setFilter(QStringLiteral("LAN Driver *.Bin|*.Bin"));
}

void UpdatePage::RB_TQMClick() {
  m_main.OD_App.setDefaultExt(QStringLiteral("*.Bin"));
  m_main.OD_App.setFilter(QStringLiteral("TQM/HBX Firmware *.Bin|*.Bin"));
}

void UpdatePage::fileOpen() {
  if (!m_main.OD_App.execute(this)) return;
  UpdateFilePath = m_main.OD_App.fileName();
  LB_Applikation->clear();
  LB_Applikation->addItem(QFileInfo(UpdateFilePath).fileName());
}

StartResult UpdatePage::B_StartClick() {
  UpdateStartInput in;
  in.fileListed = LB_Applikation->count() > 0;
  in.updateFilePath = UpdateFilePath;
  in.dialogFileName = m_main.OD_App.fileName();
  if (RB_Pocket->isChecked())
    in.target = UpdateTarget::SoftwareImage;
  else if (RB_LAN->isChecked())
    in.target = UpdateTarget::LanDriver;
  else if (RB_TQM->isChecked())
    in.target = UpdateTarget::Firmware;
  return runUpdateStart(m_main.session(), *this, in, BlockSequence);
}

void UpdatePage::information(const QString& text) { m_main.prompter().information(text); }

bool UpdatePage::confirm(const QString& text) { return m_main.prompter().confirm(text); }

void UpdatePage::setControlsEnabled(bool enabled) {
  B_Start->setEnabled(enabled);
  B_Sync->setEnabled(enabled);
  m_main.PC_main->setEnabled(enabled);
}

}  // namespace vkt
