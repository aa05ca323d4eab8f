#pragma once

#include <QByteArray>
#include <cstdint>

namespace vktsim {

// The emulated receiver's screen and how it answers a display scan.
struct DisplayConfig {
  int screenWidth = 800;  // 640 for a VGA receiver; the screen is 480 rows high
  QByteArray screen;      // screenWidth x 480 pixel bytes, row by row; the demo screen when empty
  int columnsAhead = 1;   // columns sent before the first continue byte, and kept in flight after
  // The demo screen moves: each scan request sees the next moment of its spectrum (a live screen has
  // something to show). Only while `screen` is the demo screen.
  bool moving = false;
  int moment = 0;  // of the moving screen
  // Faults on request.
  bool answerScan = true;        // false: the scan request gets no answer at all
  std::uint8_t statusWord = 0;   // low byte of the scan status word; not 0 refuses the scan
  int silentAfterColumns = -1;   // send this many columns, then nothing more
  int wrongLengthAtColumn = -1;  // this column reply is 4 bytes longer than it should be
  int badIndexAtColumn = -1;     // this column reply carries the index W
};

// What the emulated receiver saw of the scans.
struct DisplayLog {
  int scans = 0;           // scan requests
  QByteArray lastRequest;  // the last scan request, 10 bytes
  int columnsSent = 0;     // column replies sent by the last scan
  int continueBytes = 0;   // continue bytes taken by the last scan
  int cancels = 0;         // scan cancel commands
  bool complete = false;   // the last scan sent every column and got every continue byte
};

// The running scan.
struct DisplaySimState {
  bool active = false;
  int generation = 0;  // a deferred step of an ended scan does nothing
  int x = 0, y = 0, w = 0, h = 0;
  int next = 0;   // next column to send
  int acked = 0;  // continue bytes taken
  bool leaving = false;
};

// The display exchange of the emulator: what it is told, what it saw, and the scan in progress.
struct DisplaySim {
  DisplayConfig config;
  DisplayLog log;
  DisplaySimState state;
};

class SimDevice;
// Installs the scan request and the scan cancel.
void installDisplay(SimDevice& device, DisplaySim& sim);

inline constexpr int kSimScreenHeight = 480;

// A picture that looks like a receiver screen: a status line, a spectrum diagram with its grid,
// scale and trace, and a panel of settings. One display pixel byte per pixel, row by row.
QByteArray demoScreen(int width = 800, int moment = 0);

// A column reply as the receiver sends it: the index, then h pixel bytes of screen column x from row
// y down (0 outside the screen), padded with zeros to a multiple of 4.
QByteArray columnReply(const QByteArray& screen, int screenWidth, int x, int y, int h, std::uint16_t index);

}  // namespace vktsim
