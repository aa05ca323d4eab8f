#include "app/historypane.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHeaderView>
#include <QTableView>
#include <QUrl>

namespace vkt {

HistoryPane::HistoryPane(HistoryModel& model, QWidget* parent) : QDockWidget(tr("History"), parent) {
  setObjectName(QStringLiteral("historyPane"));
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  m_table = new QTableView(this);
  m_table->setObjectName(QStringLiteral("historyTable"));
  m_table->setModel(&model);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setWordWrap(false);
  m_table->setShowGrid(false);
  m_table->verticalHeader()->hide();
  m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->horizontalHeader()->setSectionResizeMode(HistoryModel::ResultText, QHeaderView::Stretch);
  m_table->horizontalHeader()->setSectionResizeMode(HistoryModel::File, QHeaderView::Interactive);
  for (int c : {int(HistoryModel::Start), int(HistoryModel::Duration), int(HistoryModel::What)})
    m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  m_table->setMinimumHeight(4 * m_table->verticalHeader()->defaultSectionSize());
  setWidget(m_table);
  openFolder = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
  connect(m_table, &QTableView::clicked, this, [this](const QModelIndex& i) {
    if (i.column() == HistoryModel::File) open(i);
  });
  connect(m_table, &QTableView::doubleClicked, this, &HistoryPane::open);
  connect(m_table, &QTableView::activated, this, &HistoryPane::open);
  // The newest entry in view.
  connect(&model, &QAbstractItemModel::rowsInserted, m_table, [this] { m_table->scrollToBottom(); });
}

void HistoryPane::open(const QModelIndex& index) {
  const QString folder = index.data(HistoryModel::FolderRole).toString();
  if (!folder.isEmpty() && openFolder) openFolder(folder);
}

StatusNote::StatusNote(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("statusNote"));
  setTextFormat(Qt::PlainText);
  // Its text comes and goes without moving anything: one line of fixed height, as wide as the strip leaves it.
  setWordWrap(false);
  setFixedHeight(fontMetrics().height() + 2);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  m_timer.setSingleShot(true);
  m_timer.setInterval(kShowMs);
  connect(&m_timer, &QTimer::timeout, this, &StatusNote::expire);
}

void StatusNote::showResult(const QString& what, const Result& result) {
  const QString text = result.message.isEmpty() ? what : QStringLiteral("%1: %2").arg(what, result.message);
  // One line in the strip; the whole text in the tooltip and the History.
  setText(fontMetrics().elidedText(text, Qt::ElideRight, std::max(width(), 200)));
  setToolTip(text);
  const bool failed = !result.ok() && result.outcome != Outcome::Declined;
  QPalette p = palette();
  const QColor colour = failed ? QColor(0xa0, 0x10, 0x10) : QApplication::palette(this).color(QPalette::WindowText);
  if (p.color(QPalette::WindowText) != colour) {
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
  }
  m_failed = failed;
  m_timer.start();
}

void StatusNote::expire() {
  m_timer.stop();
  clear();
  setToolTip({});
}

}  // namespace vkt
