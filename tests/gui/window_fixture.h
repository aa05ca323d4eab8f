#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "app/mainwindow.h"
#include "scripted_prompter.h"

namespace vkttest {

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
    probed = spinUntil([&] { return window->wlanCheck->isChecked() && !window->versionEdit->text().isEmpty(); });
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
