#pragma once

#include <QString>

namespace vkt {

class MainWindow;

// Drives the window through its visible pages and saves a picture of each into folder:
// update-software.png once the status probe has filled the version, display-copy.png after a scan,
// live-screen.png while the live screen runs, history.png with View > History after another scan, and
// recorder.png after the list load and the copy of one recording. Meant for the demo receiver; the README's
// pictures come from it. Returns an empty string, or what went wrong.
QString takeScreenshots(MainWindow& window, const QString& folder);

}  // namespace vkt
