#pragma once

#include <QDockWidget>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "app/history.h"

class QTableView;

namespace vkt {

// View > History: what was done in this run of the window, the newest at the bottom. A click on a file, or a
// double click on its row, opens the folder that holds it.
class HistoryPane : public QDockWidget {
  Q_OBJECT
 public:
  HistoryPane(HistoryModel& model, QWidget* parent = nullptr);
  // Opens a folder: the system's file manager unless replaced (tests open nothing).
  std::function<void(const QString& folder)> openFolder;
  QTableView* table() const { return m_table; }

 private:
  void open(const QModelIndex& index);
  QTableView* m_table;
};

// The status strip's note: the last result for a few seconds, a failure in its own colour.
class StatusNote : public QLabel {
  Q_OBJECT
 public:
  static constexpr int kShowMs = 6000;
  explicit StatusNote(QWidget* parent = nullptr);
  void showResult(const QString& what, const Result& result);
  // Gone again (the timer's end).
  void expire();
  bool timing() const { return m_timer.isActive(); }
  // The text shown is a failure's.
  bool showsFailure() const { return m_failed; }

 private:
  QTimer m_timer;
  bool m_failed = false;
};

}  // namespace vkt
