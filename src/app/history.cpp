#include "app/history.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace vkt {

QString durationText(qint64 ms) {
  ms = std::max<qint64>(0, ms);
  if (ms < 10000) return HistoryModel::tr("%1 s").arg(QLocale().toString(double(ms) / 1000.0, 'f', 1));
  const qint64 s = (ms + 500) / 1000;
  if (s < 60) return HistoryModel::tr("%1 s").arg(s);
  return HistoryModel::tr("%1 min %2 s").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

HistoryModel::HistoryModel(QObject* parent) : QAbstractTableModel(parent) {}

void HistoryModel::add(const HistoryEntry& entry) {
  if (m_entries.size() >= std::size_t(kMaxEntries)) {
    beginRemoveRows({}, 0, 0);
    m_entries.pop_front();
    endRemoveRows();
  }
  const int row = int(m_entries.size());
  beginInsertRows({}, row, row);
  m_entries.push_back(entry);
  endInsertRows();
}

int HistoryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

int HistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const HistoryEntry& e = entry(index.row());
  const QString file = e.file.isEmpty() ? QString() : QDir::toNativeSeparators(e.file);
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case Start:
          return QLocale().toString(e.start.time(), QStringLiteral("HH:mm:ss"));
        case Duration:
          return durationText(e.durationMs);
        case What:
          return e.what;
        case ResultText:
          return e.result.message;
        case File:
          return file.isEmpty() ? QString() : QFileInfo(e.file).fileName();
      }
      return {};
    case Qt::ToolTipRole:
      if (index.column() == File && !file.isEmpty()) return tr("%1\nClick to open its folder.").arg(file);
      if (index.column() == Start) return QLocale().toString(e.start, QLocale::LongFormat);
      if (index.column() == ResultText) return e.result.message;
      return {};
    case Qt::ForegroundRole:
      if (index.column() == ResultText && !e.result.ok() && e.result.outcome != Outcome::Declined)
        return QColor(Qt::darkRed);
      return {};
    case FolderRole:
      return e.file.isEmpty() ? QString() : QFileInfo(e.file).absolutePath();
    case OkRole:
      return e.result.ok();
  }
  return {};
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case Start:
      return tr("Started");
    case Duration:
      return tr("Took");
    case What:
      return tr("What");
    case ResultText:
      return tr("Result");
    case File:
      return tr("File");
  }
  return {};
}

}  // namespace vkt
