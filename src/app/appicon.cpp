#include "app/appicon.h"

#include <QPainter>
#include <QPixmap>
#if defined(VKT_ICON_SVG)
#include <QSvgRenderer>
#else
#include <QDirIterator>
#endif

namespace vkt {

QIcon appIcon() {
  QIcon icon;
#if defined(VKT_ICON_SVG)
  // Rendered here instead of through the SVG icon plugin, so the icon does not depend on a plugin being installed.
  QSvgRenderer svg(QStringLiteral(":/vktlink.svg"));
  if (!svg.isValid()) return icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    svg.render(&p);
    p.end();
    icon.addPixmap(pm);
  }
#else
  // Built without Qt's SVG module: the same sizes, rendered when the program was built.
  for (QDirIterator it(QStringLiteral(":/icon")); it.hasNext();) icon.addFile(it.next());
#endif
  return icon;
}

}  // namespace vkt
