#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <functional>
#include <memory>

#include "common/prompter.h"
#include "common/timing.h"
#include "link/link.h"
#include "link/session.h"
#include "simulator.h"

namespace vkttest {

// Records every message and answers questions from a script (No when the script runs out).
class ScriptedPrompter : public vkt::Prompter {
 public:
  void information(const QString& text) override { show(text); }
  void error(const QString& text) override { show(text); }
  bool confirm(const QString& text) override {
    asked << text;
    return answers.isEmpty() ? false : answers.takeFirst();
  }
  void explain(const QString& cause) override { causes << cause; }
  QStringList shown;
  // Called as each message is shown, to look at the window behind the box.
  std::function<void(const QString&)> onShown;
  QStringList asked;
  QStringList causes;
  QList<bool> answers;

 private:
  void show(const QString& text) {
    shown << text;
    if (onShown) onShown(text);
  }
};

// Handles events until pred() holds or timeoutMs (real time) passes. Returns pred().
inline bool spinUntil(const std::function<bool()>& pred, int timeoutMs = 5000) {
  QDeadlineTimer d(timeoutMs);
  while (!pred() && !d.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return pred();
}

// The time scale of a test that waits out a time-out: the 6 s reply timer fires after 300 ms, long enough
// that on a loaded machine it does not fire early on the answered exchanges around the one under test.
// Tests expected to succeed keep real time; the connect and read time-outs have a floor of their own.
inline constexpr double kTimeoutScale = 0.05;

// Sets the time scale for one test and restores it afterwards.
struct ScopedTimeScale {
  explicit ScopedTimeScale(double s) : old(vkt::timing::scale()) { vkt::timing::setScale(s); }
  ~ScopedTimeScale() { vkt::timing::setScale(old); }
  double old;
};

// An emulator on a loopback port with a connected link and session, as vktctl sets them up.
struct Connected {
  vktsim::Simulator sim;
  ScriptedPrompter prompter;
  std::unique_ptr<vkt::Link> link;
  std::unique_ptr<vkt::Session> session;

  Connected() {
    link = std::make_unique<vkt::Link>(vkt::loopbackSettings(sim.start(0)));
    session = std::make_unique<vkt::Session>(link.get(), &prompter);
    if (link->startBlocking()) session->setWlan(true);
    spinUntil([&] { return sim.clientConnected(); });
  }
  ~Connected() {
    session.reset();
    link.reset();
  }
};

}  // namespace vkttest
