#include "app/screenshots.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <functional>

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

QString takeScreenshots(TFMain& w, const QString& folder) {
  if (!QDir().mkpath(folder)) return QStringLiteral("cannot create %1").arg(folder);
  auto save = [&](const QString& name) -> QString {
    pause(kSettleMs);
    const QString path = QDir(folder).filePath(name);
    return w.grab().save(path) ? QString() : QStringLiteral("cannot write %1").arg(path);
  };

  if (!waitFor([&] { return !w.EWLANDevice->text().isEmpty(); }))
    return QStringLiteral("the receiver did not answer the status probe");
  if (QString e = save(QStringLiteral("update-software.png")); !e.isEmpty()) return e;

  w.PC_main->setCurrentWidget(w.TS_Dispcpy);
  // The button's handler returns when the scan has ended.
  if (const Result scan = w.TS_Dispcpy->B_DispcpyClick(); !scan.ok())
    return QStringLiteral("the scan ended with: %1").arg(scan.message);
  if (QString e = save(QStringLiteral("display-copy.png")); !e.isEmpty()) return e;

  // The list, and one recording copied into the folder the page shows, so the file list has something in it.
  w.PC_main->setCurrentWidget(w.TS_Recorder);
  w.TS_Recorder->B_List->click();  // returns when the list is in
  if (w.TS_Recorder->SG_Files->rowCount() < 2) return QStringLiteral("the recording list stayed empty");
  // The first recording is the longest: its spectrogram shows the frequency-modulated carrier swing.
  w.TS_Recorder->SG_Files->setCurrentCell(0, 0);
  w.TS_Recorder->B_Files->click();  // returns when the copy is saved
  w.TS_Recorder->SG_Files->setFocus();
  // The spectrogram preview of the copy is computed in the background.
  if (!waitFor([&] { return !w.TS_Recorder->spectrogramPreview().running(); }))
    return QStringLiteral("the spectrogram preview did not finish");
  return save(QStringLiteral("recorder.png"));
}

}  // namespace vkt
