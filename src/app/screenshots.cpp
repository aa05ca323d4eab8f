#include "app/screenshots.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <functional>

#include "app/livecontrols.h"
#include "app/mainwindow.h"

namespace vkt {

namespace {

constexpr int kStepTimeoutMs = 20000;
// Lets the directory views fill in and the last repaint land before the picture is taken.
constexpr int kSettleMs = 700;

void pause(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool waitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > kStepTimeoutMs) return false;
    pause(20);
  }
  return true;
}

}  // namespace

QString takeScreenshots(MainWindow& w, const QString& folder) {
  if (!QDir().mkpath(folder)) return QStringLiteral("cannot create %1").arg(folder);
  auto save = [&](const QString& name) -> QString {
    pause(kSettleMs);
    const QString path = QDir(folder).filePath(name);
    return w.grab().save(path) ? QString() : QStringLiteral("cannot write %1").arg(path);
  };
  // The run goes through the window's own controls, found by their names, as a person would use them.
  auto* version = w.findChild<QLineEdit*>(QStringLiteral("versionEdit"));
  auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("pageTabs"));
  auto* display = w.findChild<DisplayPage*>(QStringLiteral("displayPage"));
  auto* recorder = w.findChild<RecorderPage*>(QStringLiteral("recorderPage"));
  auto* loadList = w.findChild<QPushButton*>(QStringLiteral("loadListButton"));
  auto* table = w.findChild<QTableWidget*>(QStringLiteral("recordingTable"));
  auto* copy = w.findChild<QPushButton*>(QStringLiteral("copyButton"));
  auto* live = w.findChild<LiveControls*>(QStringLiteral("liveControls"));
  auto* history = w.findChild<QAction*>(QStringLiteral("historyAction"));
  if (!version || !tabs || !display || !recorder || !loadList || !table || !copy || !live || !history)
    return QStringLiteral("a control of the window is missing");

  if (!waitFor([&] { return !version->text().isEmpty(); }))
    return QStringLiteral("the receiver did not answer the status probe");
  if (QString e = save(QStringLiteral("update-software.png")); !e.isEmpty()) return e;

  tabs->setCurrentWidget(display);
  // Returns when the scan has ended.
  if (const Result scan = display->startScan(); !scan.ok())
    return QStringLiteral("the scan ended with: %1").arg(scan.message);
  if (QString e = save(QStringLiteral("display-copy.png")); !e.isEmpty()) return e;

  // The live screen, taken while it runs once it has shown a few pictures, then stopped.
  constexpr int kLivePictures = 20;
  int pictures = 0;
  bool taken = false;
  QString liveError;
  const auto counting = QObject::connect(live, &LiveControls::countChanged, &w, [&] {
    if (taken || ++pictures < kLivePictures) return;
    taken = true;
    liveError = save(QStringLiteral("live-screen.png"));
    display->stopLive();
  });
  const Result liveResult = display->startLive();  // returns when it has ended
  QObject::disconnect(counting);
  if (!taken) return QStringLiteral("the live screen ended before its picture: %1").arg(liveResult.message);
  if (!liveError.isEmpty()) return liveError;

  // A scan after it, and the History of both.
  if (const Result scan = display->startScan(); !scan.ok())
    return QStringLiteral("the scan ended with: %1").arg(scan.message);
  history->trigger();
  if (QString e = save(QStringLiteral("history.png")); !e.isEmpty()) return e;
  history->trigger();

  // The list, and one recording copied into the folder the page shows, so the file list has something in it.
  tabs->setCurrentWidget(recorder);
  loadList->click();  // returns when the list is in
  if (table->rowCount() < 2) return QStringLiteral("the recording list stayed empty");
  // The first recording is the longest: its spectrogram shows the frequency-modulated carrier swing.
  table->setCurrentCell(0, 0);
  copy->click();  // returns when the copy is saved
  table->setFocus();
  // The spectrogram preview of the copy is computed in the background.
  if (!waitFor([&] { return !recorder->spectrogramPreview().running(); }))
    return QStringLiteral("the spectrogram preview did not finish");
  return save(QStringLiteral("recorder.png"));
}

}  // namespace vkt
