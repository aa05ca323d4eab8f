#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <deque>
#include <functional>

#include "common/outcome.h"

namespace vkt {

// One thing the window did: an operation with the receiver, or an act of its own (a bitmap saved, a slot file
// opened, Find WLAN Connection).
struct HistoryEntry {
  QDateTime start;
  qint64 durationMs = 0;
  QString what;   // "A display scan", "Bitmap saved"
  Result result;  // its outcome and the text it showed
  QString file;   // the file it wrote or read; empty when none
};

// Takes the start of an act and makes its entry at the end.
class HistoryStamp {
 public:
  explicit HistoryStamp(QString what) : m_what(std::move(what)), m_start(QDateTime::currentDateTime()) {
    m_since.start();
  }
  HistoryEntry entry(const Result& result, const QString& file = {}) const {
    return {m_start, m_since.elapsed(), m_what, result, file};
  }

 private:
  QString m_what;
  QDateTime m_start;
  QElapsedTimer m_since;
};

// Where the pages put what they did; the window keeps the list and flashes the last result in its strip.
using HistorySink = std::function<void(const HistoryEntry&)>;

// The History pane's list: the newest last, at most kMaxEntries (a window left open for days stays small).
// Nothing of it is written to disk.
class HistoryModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Start, Duration, What, ResultText, File, ColumnCount };
  static constexpr int kMaxEntries = 500;
  // The entry's folder, for opening it (empty when it has no file).
  static constexpr int FolderRole = Qt::UserRole + 1;
  // Whether the entry ended well (bool).
  static constexpr int OkRole = Qt::UserRole + 2;

  explicit HistoryModel(QObject* parent = nullptr);

  void add(const HistoryEntry& entry);
  const HistoryEntry& entry(int row) const { return m_entries.at(std::size_t(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::deque<HistoryEntry> m_entries;
};

// "0.4 s", "12 s", "2 min 05 s".
QString durationText(qint64 ms);

}  // namespace vkt
