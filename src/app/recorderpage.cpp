#include "app/recorderpage.h"

#include "app/mainwindow.h"

namespace vkt {

RecorderPage::RecorderPage(TFMain& main, QWidget* parent) : QWidget(parent), m_main(main) {
  setObjectName(QStringLiteral("TS_Recorder"));
}

}  // namespace vkt
