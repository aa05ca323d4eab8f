#pragma once

#include <memory>

#include "app/mainwindow.h"
#include "scripted_prompter.h"

namespace vkttest {

// A main window on an emulator at a loopback port, shown; probed once the link is up and the
// receiver's versions are shown (the start-up probe is over).
struct EmulatedWindow {
  vktsim::Simulator sim;
  ScriptedPrompter prompter;
  std::unique_ptr<vkt::TFMain> window;
  bool probed = false;

  EmulatedWindow() {
    window = std::make_unique<vkt::TFMain>(vkt::loopbackSettings(sim.start(0)), &prompter);
    window->show();
    probed = spinUntil([&] { return window->CB_WLAN->isChecked() && !window->EWLANDevice->text().isEmpty(); });
  }
};

}  // namespace vkttest
