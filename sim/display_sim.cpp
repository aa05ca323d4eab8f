/*
 * Plays the receiver's side of a display scan: it paints a synthetic spectrum screen as one byte
 * per pixel and streams it column by column against continue bytes. A request is logged and
 * answered with a status word; if that is zero, the area is stored in the shared scan state and
 * the device goes into an exclusive mode. From then on the continue bytes open a send window, and
 * each batch of them lets more columns out. A scan ends when its width is acknowledged, on a
 * cancel, on another command or at a configured fault, and each ending bumps a generation number
 * so that callbacks queued earlier can tell they are stale.
 */
#include "display_sim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "link/framing.h"
#include "simdevice.h"

namespace vktsim {

namespace {

// A display pixel byte from channel levels: red 0..3, green 0..7, blue 0..7.
constexpr std::uint8_t px(int r, int g, int b) { return std::uint8_t((r & 3) | ((g & 7) << 2) | ((b & 7) << 5)); }

// Red sits in bits 0 and 1, green in bits 2 to 4 and blue in bits 5 to 7, so this one is 0x20,
// kTrace is 3 + (7 << 2) = 0x1F and kWhite is 0xFF.
constexpr std::uint8_t kBackground = px(0, 0, 1);
constexpr std::uint8_t kBar = px(1, 1, 2);
constexpr std::uint8_t kWhite = px(3, 7, 7);
constexpr std::uint8_t kGrid = px(0, 2, 1);
constexpr std::uint8_t kScale = px(2, 6, 5);
constexpr std::uint8_t kTrace = px(3, 7, 0);
constexpr std::uint8_t kFill = px(1, 2, 0);
constexpr std::uint8_t kPanel = px(0, 1, 2);
constexpr std::uint8_t kAccent = px(0, 6, 7);

struct Glyph {
  char c;
  std::array<std::uint8_t, 7> rows;  // 5 pixels a row, bit 4 leftmost
};

// Searched linearly by character, so the order of entries is free. J, X, Y and lower case are
// absent: a label using them shows gaps until glyphs are added here.
constexpr Glyph kFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}}, {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}}, {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
};

// A row-major picture, pixel (x, y) at y * width + x. All drawing ends in set(), which drops
// pixels outside, so callers may place shapes partly or wholly off a narrow screen.
class Canvas {
 public:
  Canvas(int w, int h) : m_w(w), m_h(h), m_px(w * h, char(kBackground)) {}
  void set(int x, int y, std::uint8_t c) {
    if (x >= 0 && y >= 0 && x < m_w && y < m_h) m_px[y * m_w + x] = char(c);
  }
  // The right and bottom edges are exclusive: rect(329, 93, 331, ...) colours columns 329 and 330.
  void rect(int x0, int y0, int x1, int y1, std::uint8_t c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) set(x, y, c);
  }
  // Each character cell is 6 * scale wide, five glyph pixels and one of gap, so "VKT31" at scale 3
  // advances 5 * 18 = 90 pixels.
  void text(int x, int y, const char* s, std::uint8_t c, int scale) {
    for (; *s; ++s, x += 6 * scale) {
      const Glyph* g = std::find_if(std::begin(kFont), std::end(kFont), [&](const Glyph& f) { return f.c == *s; });
      if (g == std::end(kFont)) continue;  // a space, or a letter the font lacks
      // The mask starts at 0x10 for the leftmost pixel: a row of 0x0E sets columns 1 to 3 of the
      // five.
      for (int r = 0; r < 7; ++r)
        for (int b = 0; b < 5; ++b)
          if (g->rows[std::size_t(r)] & (0x10 >> b))
            rect(x + b * scale, y + r * scale, x + (b + 1) * scale, y + (r + 1) * scale, c);
    }
  }
  int width() const { return m_w; }
  // Moves the pixels out while the width and height stay, so the bounds test in set() no longer
  // protects the buffer. This must be the last call on a canvas.
  QByteArray take() { return std::move(m_px); }

 private:
  int m_w, m_h;
  QByteArray m_px;
};

// A noise floor with a few carriers, in rows from the diagram's top (0) to its bottom (span).
int traceRow(int x, int span, int moment) {
  const double t = moment;
  // The level is a fraction of the span, 0 at the top and 1 at the bottom. The three sines swing
  // it by at most 0.08 around 0.82, and being fixed functions of x and moment they give the same
  // trace for the same arguments.
  double level = 0.82 + 0.035 * std::sin(x * 0.71 + t * 1.3) + 0.025 * std::sin(x * 1.93 + 1.0 - t * 0.7) +
                 0.02 * std::sin(x * 0.13 + t * 0.2);
  const struct {
    double centre, width, height;
  } carriers[] = {{120, 6, 0.55}, {260, 14, 0.35}, {330, 3, 0.62}, {455, 9, 0.45}, {560, 4, 0.28}};
  for (const auto& c : carriers) {
    const double d = (x - c.centre) / c.width;
    // Subtracting raises the peak on the screen. At x = 330 the third carrier takes off its full
    // 0.62 at moment 0, leaving about 0.20 before the ripple, near row 74 of 373. Other moments
    // scale the height between 0.6 and 1.0, with the centre as phase so that the carriers do not
    // swell in step.
    level -= c.height * (moment ? 0.8 + 0.2 * std::sin(t * 0.45 + c.centre) : 1.0) * std::exp(-d * d);
  }
  // The clamp keeps the row inside the plot; span must be at least 1, or the bounds would be
  // reversed.
  return std::clamp(int(level * span), 0, span - 1);
}

}  // namespace

// Returns width * kSimScreenHeight bytes, fully determined by the two arguments. The moving screen
// relies on this: it redraws a moment and compares bytes to recognise its own picture.
QByteArray demoScreen(int width, int moment) {
  Canvas cv(width, kSimScreenHeight);
  const int diagramRight = std::min(648, width);
  // Status line.
  cv.rect(0, 0, width, 36, kBar);
  cv.text(10, 8, "VKT31", kWhite, 3);
  cv.text(140, 8, "145.5000 MHZ", kAccent, 3);
  cv.text(width - 160, 12, "FM  BW 12K", kWhite, 2);
  cv.text(10, 50, "SPECTRUM", kScale, 2);
  cv.text(200, 54, "SPAN 2 MHZ   RBW 10 KHZ", kScale, 1);
  // The diagram: rows 93..479, columns 0..647, as the diagram presets cut it.
  const int top = 93, bottom = kSimScreenHeight, span = bottom - top;
  // The step of 43 gives nine lines, at rows 93 to 437, and the level labels below use the same
  // step. The 76 columns between vertical lines likewise match the eight frequency labels; change
  // each pair together.
  for (int y = top; y < bottom; y += 43) cv.rect(40, y, diagramRight, y + 1, kGrid);
  for (int x = 40; x < diagramRight; x += 76) cv.rect(x, top, x + 1, bottom - 14, kGrid);
  const char* levels[] = {"-20", "-40", "-60", "-80", "-100", "-120", "-140", "-160", "-180"};
  for (int i = 0; i < 9; ++i) cv.text(2, top + 2 + i * 43, levels[i], kScale, 1);
  const char* freqs[] = {"144.5", "144.75", "145.0", "145.25", "145.5", "145.75", "146.0", "146.25"};
  for (int i = 0; i < 8; ++i) cv.text(42 + i * 76, bottom - 10, freqs[i], kScale, 1);
  // Starting from the first column's own row keeps the trace from opening with a vertical stroke.
  int prev = traceRow(40, span - 14, moment);
  for (int x = 40; x < diagramRight; ++x) {
    const int row = traceRow(x, span - 14, moment);
    // The fill goes first because the trace may run down into it: with prev 200 and row 180, rows
    // 180 to 200 are painted as trace, which joins steep flanks without holes.
    for (int y = top + row + 1; y < bottom - 14; ++y) cv.set(x, y, kFill);
    for (int y = top + std::min(prev, row); y <= top + std::max(prev, row); ++y) cv.set(x, y, kTrace);
    prev = row;
  }
  // Marker on the strongest carrier.
  cv.rect(329, top, 331, bottom - 14, kAccent);
  cv.text(336, top + 6, "M1 -38 DBM", kAccent, 1);
  // Settings panel beside the diagram on a wide screen.
  if (width > diagramRight + 20) {
    cv.rect(diagramRight + 4, top, width - 4, bottom - 4, kPanel);
    const char* lines[] = {"REF -20 DBM", "ATT 0 DB", "SPAN 2 MHZ", "RBW 10 KHZ", "SQL 35", "VOL 12", "MODE FM"};
    for (int i = 0; i < 7; ++i) cv.text(diagramRight + 14, top + 14 + i * 24, lines[i], i == 0 ? kAccent : kWhite, 1);
  }
  return cv.take();
}

QByteArray columnReply(const QByteArray& screen, int screenWidth, int x, int y, int h, std::uint16_t index) {
  // Two index bytes plus h pixels, rounded up to a multiple of four: h = 480 gives 485 & ~3 = 484,
  // h = 478 gives exactly 480.
  const int length = (h + 2 + 3) & ~3;
  QByteArray p;
  p.reserve(length);
  vkt::appendLe16(p, index);
  for (int r = 0; r < h; ++r) {
    const qsizetype at = qsizetype(y + r) * screenWidth + x;
    // Pixels off the screen are sent as zero. The test on x is needed besides the one on the
    // offset, since an x past the right edge would otherwise read from the next row.
    const bool inside = x >= 0 && x < screenWidth && y + r >= 0 && y + r < kSimScreenHeight && at < screen.size();
    p.append(inside ? screen[at] : '\0');
  }
  p.append(length - p.size(), '\0');
  return p;
}

void installDisplay(SimDevice& device, DisplaySim& display) {
  // The handlers outlive this call: they hold pointers to the device and to its display state.
  SimDevice* d = &device;
  DisplaySim* sim = &display;
  auto end = [sim, d] {
    sim->state.active = false;
    ++sim->state.generation;
    d->setExclusive(std::nullopt);
  };
  // Sends columns until columnsAhead of them wait for their continue bytes, or a fault stops the scan.
  auto sendAhead = [sim, d, end] {
    // The window is counted from the acknowledged columns: with columnsAhead 4 and nothing
    // acknowledged, columns 0 to 3 go out, and one continue byte then releases column 4.
    auto& s = sim->state;
    const DisplayConfig& cfg = sim->config;
    if (sim->config.screen.isEmpty()) sim->config.screen = demoScreen(cfg.screenWidth);
    // A setting of zero or less would send nothing and leave the client waiting, so one column is
    // the least.
    const int ahead = std::max(1, cfg.columnsAhead);
    while (s.active && s.next < s.w && s.next < s.acked + ahead) {
      const int c = s.next++;
      // With a value of 5, columns 0 to 4 are sent and the scan then ends without a word; a
      // negative value turns this off.
      if (cfg.silentAfterColumns >= 0 && c >= cfg.silentAfterColumns) return end();
      QByteArray reply = columnReply(cfg.screen, cfg.screenWidth, s.x + c, s.y, s.h,
                                     std::uint16_t(c == cfg.badIndexAtColumn ? s.w : c));
      // A faulty column is still sent and counted before the scan ends. The bad index is the
      // width, one past the last column; the wrong length is four bytes too many, so it stays a
      // multiple of four.
      const bool faulty = c == cfg.wrongLengthAtColumn || c == cfg.badIndexAtColumn;
      if (c == cfg.wrongLengthAtColumn) reply.append(4, '\0');
      d->sendPayload(reply);
      ++sim->log.columnsSent;
      if (faulty) return end();
    }
  };
  // While a scan streams, every byte is a continue byte or the cancel; anything else ends the scan
  // and is then handled as the command it is.
  SimDevice::CommandHandler streaming{[sim, d](const QByteArray& b) -> int {
                                        if (b[0] == vkt::cmd::kScanCancel) return 1;
                                        if (b[0] != 0) {
                                          // The length callback can be asked again while the
                                          // foreign command waits, so the flag lets just one
                                          // switch be queued. Returning 0 takes nothing and leaves
                                          // the bytes for the usual handlers.
                                          if (!sim->state.leaving) {
                                            sim->state.leaving = true;
                                            d->after(0, [sim, d, gen = sim->state.generation] {
                                              // If the scan ended in the meantime, or a new one
                                              // began, the number has moved on and this callback
                                              // must not touch the current state.
                                              if (gen != sim->state.generation) return;
                                              sim->state.active = false;
                                              ++sim->state.generation;
                                              d->setExclusive(std::nullopt);
                                              d->receive("", 0);  // the waiting bytes, now through the usual handlers
                                            });
                                          }
                                          return 0;
                                        }
                                        // A run of zeros is taken as one command: 00 00 00
                                        // followed by another byte gives 3, and the other byte is
                                        // judged on the next call.
                                        int n = 0;
                                        while (n < b.size() && b[n] == 0) ++n;
                                        return n;
                                      },
                                      [sim, end, sendAhead](const QByteArray& cmd) {
                                        if (cmd[0] == vkt::cmd::kScanCancel) {
                                          ++sim->log.cancels;
                                          return end();
                                        }
                                        auto& s = sim->state;
                                        s.acked += int(cmd.size());
                                        sim->log.continueBytes += int(cmd.size());
                                        // The last column needs its continue byte too, so sending
                                        // it does not end the scan. Surplus continue bytes can
                                        // reach the width before all columns are out; the scan
                                        // then ends with complete left false.
                                        if (s.acked >= s.w) {
                                          sim->log.complete = s.next >= s.w;
                                          return end();
                                        }
                                        sendAhead();
                                      }};
  d->setHandler(vkt::cmd::kScanRequest, {[](const QByteArray&) { return 10; },
                       [sim, d, end, sendAhead, streaming](const QByteArray& cmd) {
                         end();  // a new request ends any scan still running
                         DisplayLog& log = sim->log;
                         ++log.scans;
                         log.lastRequest = cmd;
                         // These describe the latest request, whereas the scan and cancel counts
                         // keep adding up.
                         log.columnsSent = 0;
                         log.continueBytes = 0;
                         log.complete = false;
                         if (!sim->config.answerScan) return;
                         DisplayConfig& cfg = sim->config;
                         // The moving demo screen: the next moment, unless a test put a screen of its own.
                         if (cfg.moving && (cfg.screen.isEmpty() ||
                                            cfg.screen == demoScreen(cfg.screenWidth, cfg.moment)))
                           cfg.screen = demoScreen(cfg.screenWidth, ++cfg.moment);
                         d->sendPayload(wordRecord(sim->config.statusWord));
                         // A nonzero status is the whole answer: no columns follow and the device
                         // stays in its normal mode.
                         if (sim->config.statusWord != 0) return;
                         auto& s = sim->state;
                         const auto* u = reinterpret_cast<const unsigned char*>(cmd.constData());
                         s.x = qFromLittleEndian<quint16>(u + 1);
                         s.y = qFromLittleEndian<quint16>(u + 3);
                         s.w = qFromLittleEndian<quint16>(u + 5);
                         s.h = qFromLittleEndian<quint16>(u + 7);
                         s.next = s.acked = 0;
                         s.leaving = false;
                         // An empty width gets just the status word; going exclusive would wait
                         // for continue bytes that no column asks for.
                         if (s.w == 0) return;
                         // Both steps must come before sendAhead(): its loop runs only while
                         // active, and a fault at the first column ends the scan inside it, so
                         // entering exclusive mode afterwards would leave the device stuck in a
                         // finished scan.
                         s.active = true;
                         d->setExclusive(streaming);
                         sendAhead();
                       }});
  // A cancel with no scan running is taken and ignored.
  d->setHandler(vkt::cmd::kScanCancel, {[](const QByteArray&) { return 1; }, [sim](const QByteArray&) { ++sim->log.cancels; }});
}

}  // namespace vktsim
