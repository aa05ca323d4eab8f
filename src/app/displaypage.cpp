#include "app/displaypage.h"

#include <QPixmap>

#include "app/mainwindow.h"

namespace vkt {

DisplayPage::DisplayPage(TFMain& main, QWidget* parent)
    : QWidget(parent), m_main(main), m_image(main.displayImage()) {
  setObjectName(QStringLiteral("TS_Dispcpy"));
  I_Scan = new QLabel(this);
  I_Scan->setObjectName(QStringLiteral("I_Scan"));
  I_Scan->setGeometry(8, 8, DisplayImage::kWidth, DisplayImage::kHeight);
  refreshImage();
}

void DisplayPage::refreshImage() { I_Scan->setPixmap(QPixmap::fromImage(m_image.image())); }

}  // namespace vkt
