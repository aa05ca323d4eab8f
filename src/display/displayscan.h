#pragma once

#include <QByteArray>
#include <cstddef>
#include <optional>
#include <vector>

#include "common/outcome.h"
#include "display/scanarea.h"
#include "link/session.h"

namespace vkt {

class DisplayImage;

namespace scantiming {
inline constexpr int kBeforeRequestMs = 5000;  // reply timer before the scan request goes out
inline constexpr int kAcceptedMs = 9000;       // after the receiver accepted the scan
inline constexpr int kColumnMs = 5000;         // after each column but the last
}  // namespace scantiming

// What a scan shows while it runs: the page with its widgets, vktctl on the terminal, tests recorded.
class ScanView {
 public:
  virtual ~ScanView() = default;
  // scanColumnLabel: the 1-based number of the last column drawn.
  virtual void setColumnCounter(int column) = 0;
  // scanProgressBar, 0..100.
  virtual void setProgress(int value) = 0;
  // The image control: hidden for the whole scan, shown (with the picture's new content) at its end.
  virtual void setImageShown(bool shown) = 0;
  // "Scan" disabled and "Cancel" enabled while running; the other way round afterwards.
  virtual void setScanRunning(bool running) = 0;
  // The area width as the field holds it now (the user may change it during a scan).
  virtual int currentWidth() const = 0;
};

// One display scan: the state handleScanFrame works on, and the wait that paces the receiver.
class DisplayScan {
 public:
  DisplayScan(Session& session, DisplayImage& image, const ScanArea& area, ScanView& view);

  // Runs the scan start to end (the "Scan" button). Ok when all columns arrived; the message is the
  // scan's closing text.
  Result run();

  // The scan handling: takes every frame while the session's scan is active.
  void handleScanFrame(const unsigned char* p, std::size_t n);

  // After each pass over the pending events: one write with a continue byte for every column drawn
  // since the last write.
  void acknowledge();

  // Number of continue bytes of each acknowledging write, in order (the first pass writes none).
  const std::vector<int>& acknowledgements() const { return m_acks; }
  int columnsDrawn() const { return m_drawn; }

 private:
  // Ends the scan's exchange with the state given (Complete, Broken); with a receiver's status code
  // when it is Replied.
  void endScan(ExchangeState state, int statusCode = 0);

  Session& m_session;
  DisplayImage& m_image;
  ScanArea m_area;
  ScanView& m_view;
  int m_expected = 0;                 // column reply length E
  int m_drawn = 0;                    // columns drawn by this scan
  bool m_ended = false;               // the last column, a status code or a broken frame ended it
  std::optional<int> m_acknowledged;  // columns answered so far; none before the first pass
  std::vector<int> m_acks;
};

// "Scan": runDisplayScan with the area of the page's fields.
Result runDisplayScan(Session& session, DisplayImage& image, const ScanArea& area, ScanView& view);

// "Cancel": ends the running scan and tells the receiver.
void cancelDisplayScan(Session& session);

}  // namespace vkt
