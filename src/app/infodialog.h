#pragma once

#include <QDialog>

namespace vkt {

// The about dialog.
class InfoDialog : public QDialog {
  Q_OBJECT
 public:
  explicit InfoDialog(QWidget* parent = nullptr);
};

}  // namespace vkt
