#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "common/outcome.h"
#include "display/displayimage.h"
#include "display/displayscan.h"
#include "display/pictureseries.h"

namespace vkt {

class Session;

// The live screen: the scan of the chosen area again and again on one connection, each picture shown once it
// is complete (it is drawn apart, so the shown picture is never half old, half new), and recorded when asked.
// stop() ends it after the column in flight, with the receiver's cancel byte as Cancel sends it.
class LiveScreen {
 public:
  struct Options {
    std::function<ScanArea()> area;          // read before each picture: the fields may change meanwhile
    std::function<int()> pauseMs;            // between the end of one picture and the start of the next
    std::function<PictureSeries*()> record;  // where to keep each picture; null while not recording
    std::function<void()> pictureShown;      // the shown picture holds a new one
  };

  LiveScreen(Session& session, DisplayImage& shown);

  // Runs until stop(), a failed scan or a picture that could not be written. Ok when stopped; otherwise the
  // failure with its text.
  Result run(ScanView& view, const Options& options);
  // Asks the running live screen to end: a scan in flight is cancelled (its columns drained), a pause ends.
  void stop();
  bool running() const { return m_running; }
  // Recording was switched on again (perhaps into another folder): the next picture looks for its number anew.
  void restartNumbering() { m_nextNumber = 0; }

  int pictures() const { return m_pictures; }
  int recorded() const { return m_recorded; }
  // The last picture recorded; empty when none.
  QString lastFile() const { return m_lastFile; }
  // The result's text when stopped: how many pictures, how many recorded.
  QString summary() const;

 private:
  Session& m_session;
  DisplayImage& m_shown;
  bool m_running = false;
  bool m_stop = false;
  bool m_inScan = false;
  int m_pictures = 0;
  int m_recorded = 0;
  int m_nextNumber = 0;  // of the series being recorded; 0: to be looked up in its folder
  QString m_lastFile;
};

}  // namespace vkt
