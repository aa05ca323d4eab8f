#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "app/mainwindow.h"
#include "scripted_prompter.h"

namespace vkttest {

// The one object of type T named `name` under parent (the window, a page): the tests reach the widgets as
// a person does, by what they are, not through the classes' members. A name that is missing, or that two
// objects share, fails the test (null).
template <class T>
T* child(const QObject* parent, const char* name) {
  const QList<T*> found = parent->findChildren<T*>(QLatin1String(name));
  if (found.size() == 1) return found.first();
  ADD_FAILURE() << (found.isEmpty() ? "nothing named " : "more than one object named ") << name << " under "
                << parent->objectName().toStdString();
  return nullptr;
}

// Shows the page of that name ("recorderPage" ...) as its tab would.
inline void showPage(QWidget& window, const char* page) {
  child<QTabWidget>(&window, "pageTabs")->setCurrentWidget(child<QWidget>(&window, page));
}

// Selects a file in a file list (the Recorder page's); false while the list does not show it yet.
inline bool selectListed(QListView* list, const QString& path) {
  auto* model = qobject_cast<QFileSystemModel*>(list->model());
  const QModelIndex i = model ? model->index(path) : QModelIndex();
  if (!i.isValid()) return false;
  list->setCurrentIndex(i);
  return true;
}

// A main window on an emulator at a loopback port, shown; probed once the link is up and the
// receiver's versions are shown (the start-up probe is over).
struct EmulatedWindow {
  vktsim::Simulator sim;
  ScriptedPrompter prompter;
  std::unique_ptr<vkt::MainWindow> window;
  bool probed = false;

  // severalClients: the emulator serves every connection instead of closing the older for a newer one.
  explicit EmulatedWindow(bool severalClients = false) {
    sim.setSeveralClients(severalClients);
    window = std::make_unique<vkt::MainWindow>(vkt::loopbackSettings(sim.start(0)), &prompter);
    window->show();
    auto* wlan = child<QCheckBox>(window.get(), "wlanCheck");
    auto* version = child<QLineEdit>(window.get(), "versionEdit");
    probed = spinUntil([&] { return wlan->isChecked() && !version->text().isEmpty(); });
  }
};

// Runs the tests of this program that match `filter` again, in a child process whose offscreen screen is
// width x height device pixels at the given scale factor. Returns their output; ok tells whether all passed.
inline QString runOnScreen(int width, int height, double scale, const QString& filter, bool* ok) {
  *ok = false;
  QTemporaryDir dir;
  const QString config = dir.filePath(QStringLiteral("screen.json"));
  QFile f(config);
  if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write ") + config;
  f.write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2,
                                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
              .arg(width)
              .arg(height)
              .toUtf8());
  f.close();
  QProcess p;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
  env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
  if (!p.waitForFinished(120000)) return QStringLiteral("the child did not end");
  const QString out = QString::fromLocal8Bit(p.readAll());
  *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && out.contains(QStringLiteral("[  PASSED  ]")) &&
        !out.contains(QStringLiteral("[  FAILED  ]"));
  return out;
}

}  // namespace vkttest
