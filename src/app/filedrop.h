#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

namespace vkt {

// Lets a widget take one file dropped on it from a file manager: a drag of exactly one local file whose suffix
// is one of `suffixes` (any case) is accepted, anything else is refused while it is dragged, so the pointer
// says so before the drop. `dropped` gets the file's path.
class FileDrop : public QObject {
 public:
  FileDrop(QWidget* target, QStringList suffixes, std::function<void(const QString&)> dropped);

  // The path a drag would give, or empty when it is not taken.
  QString acceptedPath(const QMimeData* data) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QStringList m_suffixes;
  std::function<void(const QString&)> m_dropped;
};

}  // namespace vkt
