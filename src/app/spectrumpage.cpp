#include "app/spectrumpage.h"

#include "app/mainwindow.h"

namespace vkt {

SpectrumPage::SpectrumPage(TFMain& main, QWidget* parent) : QWidget(parent), m_main(main) {
  setObjectName(QStringLiteral("TS_VKT33"));
}

}  // namespace vkt
