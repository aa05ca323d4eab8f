#pragma once

#include "app/history.h"

namespace vkt {

class DisplayImage;
class OpenDialog;
class Prompter;
class Session;

// What a page is given by the window that holds it: the conversation with the receiver, where
// messages go, the open dialog the pages share and the Display Copy picture. A page tells the window
// what it needs through its signals; the window wires them. Everything here outlives the pages.
struct PageContext {
  Session& session;
  Prompter& prompter;
  OpenDialog& openDialog;
  DisplayImage& image;
  // Where the pages put what they did (the History and the status strip); nothing when not set.
  HistorySink history = {};
  void addHistory(const HistoryEntry& entry) const {
    if (history) history(entry);
  }
};

}  // namespace vkt
