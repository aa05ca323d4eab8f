#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/mainwindow.h"
#include "recorder/recorder.h"
#include "recorder_sim.h"
#include "scripted_prompter.h"
#include "window_fixture.h"

using namespace vkttest;

namespace {

// Lets the window paint whatever is pending.
void settle(int ms) {
  spinUntil([] { return false; }, ms);
}

// Paint and layout events delivered to the widgets of one window.
class WindowEvents : public QObject {
 public:
  // Paints of `ignored` (and what they hold) are not counted: the folder views follow the file system, which
  // other programs change while a test runs.
  explicit WindowEvents(QWidget* window, QList<QWidget*> ignored = {}) : m_window(window), m_ignored(ignored) {
    qApp->installEventFilter(this);
  }
  ~WindowEvents() override { qApp->removeEventFilter(this); }
  int paints = 0;
  int layouts = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!o->isWidgetType() || (e->type() != QEvent::Paint && e->type() != QEvent::LayoutRequest)) return false;
    auto* w = static_cast<QWidget*>(o);
    if (w != m_window && !m_window->isAncestorOf(w)) return false;
    for (QWidget* i : m_ignored)
      if (i == w || i->isAncestorOf(w)) return false;
    ++(e->type() == QEvent::Paint ? paints : layouts);
    return false;
  }

 private:
  QWidget* m_window;
  QList<QWidget*> m_ignored;
};

// What the page showed when the closing box of an operation appeared.
class BoxWatcher : public ScriptedPrompter {
 public:
  std::function<QString()> look;
  QStringList seen;
  void information(const QString& text) override {
    ScriptedPrompter::information(text);
    if (look) seen << look();
  }
};

struct Window {
  vktsim::Simulator sim;
  BoxWatcher prompter;
  std::unique_ptr<vkt::MainWindow> w;

  Window() {
    vkt::LinkSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = sim.start(0);
    sim.withDevice([](vktsim::SimDevice& d) { d.update.eraseMs = 0; });
    w = std::make_unique<vkt::MainWindow>(settings, &prompter);
    w->show();
  }
  // Connected, the start-up probe over, everything painted.
  bool ready() {
    const bool probed = spinUntil([&] { return child<QGroupBox>(w.get(), "updateGroup")->isEnabled(); });
    settle(200);
    return probed;
  }
};

}  // namespace

// A scan or an update must not paint the window per exchange: the paint events of a 200-column scan
// and of a 200-packet update are as many as those of a 20-column scan and a 20-packet update. The time
// scale stretches the pages' refresh interval far beyond an operation, so a slow machine cannot turn
// its time into refreshes; the final values must still be on the page when the closing box appears.
TEST(WindowPaint, ScanAndUpdatePaintPerOperationNotPerExchange) {
  Window win;
  ASSERT_TRUE(win.ready());
  vkt::MainWindow& w = *win.w;
  const ScopedTimeScale slowRefresh(1000);

  showPage(w, "displayPage");
  auto* widthField = child<QSpinBox>(&w, "widthField");
  auto* scanColumnLabel = child<QLabel>(&w, "scanColumnLabel");
  auto* scanProgressBar = child<QProgressBar>(&w, "scanProgressBar");
  settle(100);
  auto scanPaints = [&](int columns) {
    widthField->setValue(columns);
    win.prompter.look = [&] {
      return scanColumnLabel->text() + QLatin1Char(' ') + QString::number(scanProgressBar->value());
    };
    win.prompter.seen.clear();
    WindowEvents events(&w);
    child<QPushButton>(&w, "scanButton")->click();
    EXPECT_EQ(win.prompter.shown.last(), QStringLiteral("All data received!"));
    EXPECT_EQ(win.prompter.seen, QStringList{QStringLiteral("%1 100").arg(columns)});
    return events.paints;
  };
  const int scan20 = scanPaints(20);
  const int scan200 = scanPaints(200);
  EXPECT_LE(scan200, scan20 + 4) << "20 columns: " << scan20 << " paints, 200 columns: " << scan200;

  showPage(w, "updatePage");
  child<QRadioButton>(&w, "lanRadio")->click();
  auto* sendLabel = child<QLabel>(&w, "sendLabel");
  auto* bytesLabel = child<QLabel>(&w, "bytesLabel");
  auto* sentProgress = child<QProgressBar>(&w, "sentProgress");
  QTemporaryDir dir;
  auto updatePaints = [&](int packets) {
    const QString path = dir.filePath(QStringLiteral("LAN%1.BIN").arg(packets));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(packets * 256, '\x5A'));
    f.close();
    w.openDialog().setChooser([&](const vkt::OpenDialog&) { return path; });
    child<QAction>(&w, "openAction")->trigger();
    settle(100);
    win.prompter.look = [&] {
      return sendLabel->text() + QLatin1Char(' ') + bytesLabel->text() + QLatin1Char(' ') +
             QString::number(sentProgress->value());
    };
    win.prompter.seen.clear();
    WindowEvents events(&w);
    child<QPushButton>(&w, "startButton")->click();
    EXPECT_EQ(win.prompter.shown.last(), QStringLiteral("File transfer finished successfully!"));
    EXPECT_EQ(win.prompter.seen, QStringList{QStringLiteral("Bytes sent: %1 100").arg(packets * 256)});
    return events.paints;
  };
  const int update20 = updatePaints(20);
  const int update200 = updatePaints(200);
  EXPECT_LE(update200, update20 + 4) << "20 packets: " << update20 << " paints, 200 packets: " << update200;
}

// Loading the recording list adds a row per exchange; the rows are painted at the page's pace, so 200
// entries paint no more than 100 (both more than the table shows), and every row is in the table when the closing box appears.
TEST(WindowPaint, TheListPaintsPerOperationNotPerEntry) {
  Window win;
  ASSERT_TRUE(win.ready());
  vkt::MainWindow& w = *win.w;
  const ScopedTimeScale slowRefresh(1000);
  showPage(w, "recorderPage");
  auto* recordingTable = child<QTableWidget>(&w, "recordingTable");
  // The folder tree shows the target folder's parents with their sub-folders: a temporary folder beside it,
  // which other tests fill and empty meanwhile, would have the tree redrawn (and the window with it) for
  // reasons of its own.
  child<vkt::RecorderPage>(&w, "recorderPage")->setTargetFolder(QCoreApplication::applicationDirPath());
  settle(100);
  auto listPaints = [&](int entries) {
    win.sim.withDevice([&](vktsim::SimDevice& d) {
      d.recorder.recordings.clear();
      for (int i = 1; i <= entries; ++i)
        d.recorder.recordings.push_back(vktsim::patternRecording(
            QStringLiteral("%1 A  0:00:01 1,000").arg(i, 5, 10, QLatin1Char('0')).toLatin1(), 0x00, 1));
    });
    win.prompter.look = [&] {
      const QTableWidgetItem* last = recordingTable->item(recordingTable->rowCount() - 1, 0);
      return QStringLiteral("%1 %2").arg(recordingTable->rowCount()).arg(last ? last->text() : QString());
    };
    win.prompter.seen.clear();
    WindowEvents events(&w, {child<QWidget>(&w, "folderTree"), child<QWidget>(&w, "fileList")});
    child<QPushButton>(&w, "loadListButton")->click();
    EXPECT_EQ(win.prompter.shown.last(), QStringLiteral("List loaded successfully!"));
    EXPECT_EQ(win.prompter.seen,
              QStringList{QStringLiteral("%1 %2 A  0:00:01 1,000").arg(entries).arg(entries, 5, 10, QLatin1Char('0'))});
    return events.paints;
  };
  listPaints(100);  // from here on each load starts from a full table, as the measured ones do
  const int list100 = listPaints(100);
  const int list200 = listPaints(200);
  // Painting per entry would add a hundred paints or more; a loaded machine adds a few passes of its own.
  EXPECT_LT(list200, list100 + 50) << "100 entries: " << list100 << " paints, 200 entries: " << list200;
}

// The labels that change with every exchange keep their place and size whatever they show, so a new
// text neither moves the controls around them nor makes the page lay itself out again.
TEST(WindowPaint, CountersKeepTheLayoutWhateverTheyShow) {
  Window win;
  ASSERT_TRUE(win.ready());
  vkt::MainWindow& w = *win.w;
  // The pages as the operations see them: their views.
  auto* display = child<vkt::DisplayPage>(&w, "displayPage");
  auto* update = child<vkt::UpdatePage>(&w, "updatePage");
  auto* recorder = child<vkt::RecorderPage>(&w, "recorderPage");
  vkt::ScanView& scan = *display;
  vkt::TransferView& transfer = *update;
  vkt::RecorderView& copy = *recorder;
  auto* scanColumnLabel = child<QLabel>(display, "scanColumnLabel");
  auto* scanProgressBar = child<QProgressBar>(display, "scanProgressBar");
  auto* sendLabel = child<QLabel>(update, "sendLabel");
  auto* bytesLabel = child<QLabel>(update, "bytesLabel");
  auto* updateGroup = child<QGroupBox>(update, "updateGroup");
  struct Case {
    QWidget* page;
    std::function<void()> show;
    QLabel* label;
    QString expected;
    QWidget* around;  // what must keep its geometry
  } cases[] = {
      {display, [&] { scan.setColumnCounter(800); }, scanColumnLabel, QStringLiteral("800"), scanProgressBar},
      {display, [&] { scan.setColumnCounter(1); }, scanColumnLabel, QStringLiteral("1"), scanProgressBar},
      {update, [&] { transfer.setSendLabel(vkt::UpdateTransfer::clearingText()); }, sendLabel,
       vkt::UpdateTransfer::clearingText(), updateGroup},
      {update, [&] { transfer.setBytesLabel(4294967295); }, bytesLabel, QStringLiteral("4294967295"), updateGroup},
      {update, [&] { transfer.setSendLabel(vkt::UpdateTransfer::bytesSentText()); }, sendLabel,
       vkt::UpdateTransfer::bytesSentText(), updateGroup},
      {update, [&] { transfer.setBytesLabel(0); }, bytesLabel, QStringLiteral("0"), updateGroup},
      {recorder,
       [&] {
         copy.setCompressionText(vkt::compressionRateText(std::uint64_t(4096) * 12345, vkt::kRecordingPagesPerBlock));
       },
       child<QLabel>(recorder, "compressionLabel"),
       vkt::compressionRateText(std::uint64_t(4096) * 12345, vkt::kRecordingPagesPerBlock),
       child<QProgressBar>(recorder, "copyProgress")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.toStdString());
    child<QTabWidget>(&w, "pageTabs")->setCurrentWidget(c.page);
    settle(100);
    // The page switch's own layout passes are over before the counter changes, however slow the machine.
    for (int pass = 0; pass < 10; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect label = c.label->geometry(), around = c.around->geometry();
    WindowEvents events(&w);
    c.show();
    ASSERT_TRUE(spinUntil([&] { return c.label->text() == c.expected; }));
    settle(50);
    EXPECT_EQ(events.layouts, 0);
    EXPECT_EQ(c.label->geometry(), label);
    EXPECT_EQ(c.around->geometry(), around);
    EXPECT_GE(c.label->contentsRect().width(), c.label->fontMetrics().horizontalAdvance(c.expected));
  }
}
