#pragma once

#include <QDialog>

namespace vkt {

// The about dialog.
class TDLG_Info : public QDialog {
  Q_OBJECT
 public:
  explicit TDLG_Info(QWidget* parent = nullptr);
};

}  // namespace vkt
