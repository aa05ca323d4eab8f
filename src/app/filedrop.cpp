#include "app/filedrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace vkt {

FileDrop::FileDrop(QWidget* target, QStringList suffixes, std::function<void(const QString&)> dropped)
    : QObject(target), m_suffixes(std::move(suffixes)), m_dropped(std::move(dropped)) {
  target->setAcceptDrops(true);
  target->installEventFilter(this);
}

QString FileDrop::acceptedPath(const QMimeData* data) const {
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
  const QString path = urls.first().toLocalFile();
  const QString suffix = QFileInfo(path).suffix();
  for (const QString& s : m_suffixes)
    if (suffix.compare(s, Qt::CaseInsensitive) == 0) return path;
  return {};
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* e = static_cast<QDragMoveEvent*>(event);
      if (acceptedPath(e->mimeData()).isEmpty())
        e->ignore();
      else
        e->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      const QString path = acceptedPath(e->mimeData());
      if (path.isEmpty()) {
        e->ignore();
        return true;
      }
      e->acceptProposedAction();
      m_dropped(path);
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace vkt
