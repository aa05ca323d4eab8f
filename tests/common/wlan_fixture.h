#pragma once

#include <memory>

#include "impairedproxy.h"
#include "scripted_prompter.h"

namespace vkttest {

// The emulator behind a WLAN-like proxy, with a connected link and session on the proxy's port.
struct OverWlan {
  vktsim::Simulator sim;
  std::unique_ptr<vktsim::ImpairedProxy> proxy;
  ScriptedPrompter prompter;
  std::unique_ptr<vkt::Link> link;
  std::unique_ptr<vkt::Session> session;

  explicit OverWlan(const vktsim::WlanProfile& profile = {}) {
    proxy = std::make_unique<vktsim::ImpairedProxy>(sim.start(0), profile);
    link = std::make_unique<vkt::Link>(vkt::loopbackSettings(proxy->start()));
    session = std::make_unique<vkt::Session>(link.get(), &prompter);
    if (link->startBlocking()) session->setWlan(true);
    spinUntil([&] { return sim.clientConnected(); });
  }
  ~OverWlan() {
    session.reset();
    link.reset();
    proxy.reset();
  }
};

}  // namespace vkttest
