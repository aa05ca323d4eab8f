#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vkt {

// The tooltips of the window's controls whose caption does not say what they do, found by their object names.
// Returns the names it did not find under `root` (a renamed control, which its test catches).
QStringList applyToolTips(QWidget* root);

}  // namespace vkt
