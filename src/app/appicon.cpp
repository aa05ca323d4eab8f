#include "app/appicon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace vkt {

QIcon appIcon() {
  // Rendered here instead of through the SVG icon plugin, so the icon does not depend on a plugin being installed.
  QSvgRenderer svg(QStringLiteral(":/vktlink.svg"));
  QIcon icon;
  if (!svg.isValid()) return icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    svg.render(&p);
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace vkt
