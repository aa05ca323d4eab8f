#include "app/updatepage.h"

#include "app/mainwindow.h"

namespace vkt {

UpdatePage::UpdatePage(TFMain& main, QWidget* parent) : QWidget(parent), m_main(main) {
  setObjectName(QStringLiteral("TS_Download"));
  GB_Download = new QGroupBox(tr("Update Firmware"), this);
  GB_Download->setObjectName(QStringLiteral("GB_Download"));
  GB_Download->setGeometry(32, 88, 345, 257);
  setUpdateGroupEnabled(false);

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

}  // namespace vkt
