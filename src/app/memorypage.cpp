#include "app/memorypage.h"

#include "app/mainwindow.h"

namespace vkt {

MemoryPage::MemoryPage(TFMain& main, QWidget* parent) : QWidget(parent), m_main(main) {
  setObjectName(QStringLiteral("TS_Speicher"));
}

}  // namespace vkt
