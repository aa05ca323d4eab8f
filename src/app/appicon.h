#pragma once

#include <QIcon>

namespace vkt {

// The program's icon, drawn from the SVG in the resources at the sizes window systems ask for.
QIcon appIcon();

}  // namespace vkt
