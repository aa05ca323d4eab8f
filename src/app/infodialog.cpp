/*
 * Builds the about box entirely in its constructor: a column of program name, icon beside the
 * maker's text, version and OK button, whose size is fixed last because it depends on the finished
 * contents.
 */
#include "app/infodialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vkt {

InfoDialog::InfoDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("infoDialog"));
  setWindowTitle(tr("Info"));
  auto* top = new QVBoxLayout(this);
  auto* name = new QLabel(tr("Interfaceprogramm für VKT30/31"), this);
  // Changing a copy of the label's own font keeps the family; only weight and size differ.
  QFont bold = name->font();
  bold.setBold(true);
  bold.setPointSize(10);
  name->setFont(bold);
  top->addWidget(name);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(windowIcon().pixmap(32, 32));  // the main window's, through the parent
  // Keeps the icon's column 32 wide even if there is no icon and the pixmap is empty.
  icon->setFixedSize(32, 32);
  row->addWidget(icon, 0, Qt::AlignTop);
  auto* maker = new QLabel(tr("vktlink project\nPC interface for the VKT30/VKT31 receivers"), this);
  QFont ten = maker->font();
  ten.setPointSize(10);
  maker->setFont(ten);
  row->addWidget(maker, 1);
  top->addLayout(row);
  auto* version = new QLabel(tr("Version %1").arg(QStringLiteral(VKT_VERSION)), this);
  QFont eight = version->font();
  eight.setPointSize(8);
  version->setFont(eight);
  top->addWidget(version);
  // Takes the spare height when the contents need less than 248, so OK stays at the bottom edge.
  top->addStretch();
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName(QStringLiteral("okButton"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  top->addWidget(ok, 0, Qt::AlignHCenter);
  // Fixed, at 299 x 248 unless larger fonts need more.
  setFixedSize(QSize(299, 248).expandedTo(sizeHint()));
}

}  // namespace vkt
