#pragma once

#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/activity.h"
#include "app/filemenutarget.h"
#include "app/livecontrols.h"
#include "app/progressnote.h"
#include "app/pagecontext.h"
#include "app/startgate.h"
#include "app/viewthrottle.h"
#include "display/displayimage.h"
#include "display/displayscan.h"
#include "display/livescreen.h"
#include "display/scanarea.h"

namespace vkt {

// The frame colour's swatch: a colour swatch that reports a released mouse button, and Space, Enter or Return
// while it has the keyboard focus (it takes Tab like a button).
class ColourSwatch : public QFrame {
  Q_OBJECT
 public:
  explicit ColourSwatch(QWidget* parent = nullptr);
  void setColour(const QColor& c);
  QColor colour() const { return m_colour; }

 Q_SIGNALS:
  void released();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor m_colour = Qt::black;
};

// The "Display Copy" page: the picture of the receiver's screen, the area to scan, the frame
// colour, the scan with its progress, and the export to the clipboard and to a bitmap file.
class DisplayPage : public QWidget, public FileMenuTarget, public ScanView {
  Q_OBJECT
 public:
  explicit DisplayPage(const PageContext& context, QWidget* parent = nullptr);
  // Off while an operation runs anywhere: what would start another waits for its end.
  void setStartAllowed(bool allowed) {
    m_startGate.setAllowed(allowed);
    m_live->setStartAllowed(allowed);
  }

  const AreaFields& areaFields() const { return m_fields; }
  // Puts back an area and its preset as a person left them (through the fields' clamps).
  void restoreArea(AreaPreset preset, const ScanArea& area);
  // The frame colour, as chosen with the swatch; fills the whole picture with it.
  void setFrameColour(const QColor& colour);
  // Where the save dialog opens: the folder of the last bitmap saved.
  const QString& bitmapFolder() const { return m_bitmapFolder; }
  void setBitmapFolder(const QString& folder) { m_bitmapFolder = folder; }

  // "Scan": returns once the scan and its closing box have ended, with its result.
  Result startScan();
  // "Live" switched on: returns once the live screen has ended (stopLive(), a failure, the window closing).
  Result startLive();
  // Ends the live screen after the column on its way; nothing when it does not run.
  void stopLive();
  bool liveRunning() const { return m_liveScreen.running(); }
  // Where "Record" records into (remembered by the window).
  QString recordFolder() const { return m_live->recordFolder(); }
  void setRecordFolder(const QString& folder) { m_live->setRecordFolder(folder); }
  void setRecordFolderChooser(std::function<QString(const QString&)> choose) {
    m_live->setFolderChooser(std::move(choose));
  }

  // The colour dialog and the save dialog (an empty path: cancelled). Replaceable so that tests answer them
  // without a window.
  using ColourChooser = std::function<std::optional<QColor>(const QColor& current)>;
  void setColourChooser(ColourChooser choose) { m_chooseColour = std::move(choose); }
  void setSaveFileChooser(std::function<QString()> choose) { m_chooseSaveFile = std::move(choose); }

 public Q_SLOTS:
  // Shows the picture's current content.
  void refreshImage();

 Q_SIGNALS:
  // A long operation starts (true) or has ended (false).
  void activityChanged(vkt::Activity activity, bool running);

 private:
  // File > Save: the picture as a bitmap file.
  void fileSave() override;

  // ScanView
  void setColumnCounter(int column) override;
  void setProgress(int value) override;
  void setImageShown(bool shown) override;
  void setScanRunning(bool running) override;
  int currentWidth() const override { return m_fields.area().w; }

  void fieldChanged(AreaField f, int value);
  void presetClicked(AreaPreset p);
  // The preset's button is ticked while the fields hold its area; a typed area of its own ticks none.
  void showPresetTick();
  // Tab enters the presets at the ticked button (or the model's preset while none is ticked).
  void fixPresetFocus();
  QRadioButton* presetButton(AreaPreset p) const;
  // Puts the fields' values into the spin boxes and sizes the image control to the area.
  void showFields();

 private Q_SLOTS:
  void abortScan();
  void copyToClipboard();
  void chooseFrameColour();

 private:
  QLabel* m_scanImage;
  QGroupBox* m_areaGroup;
  QSpinBox *m_xField, *m_yField, *m_widthField, *m_heightField;
  QRadioButton *m_gvgaRadio, *m_gwvgaRadio, *m_dvgaRadio, *m_dwvgaRadio;
  ColourSwatch* m_frameSwatch;
  QLabel* m_scanColumnCaption;
  QLabel* m_scanColumnLabel;
  QProgressBar* m_scanProgressBar;
  QPushButton* m_scanButton;
  QPushButton* m_abortButton;
  QPushButton* m_clipboardButton;
  // Under "To Clipboard": says that the picture went to the clipboard, until the picture changes.
  QLabel* m_clipboardNote;

  LiveControls* m_live;
  ProgressNote* m_scanNote;  // under the bar: columns of the area, rate, time left

  // The live screen's pictures go through this view: counter, bar and note as for a scan, but the picture
  // stays shown (each one replaces it when complete) and the controls stay as the live screen set them.
  class LiveView : public ScanView {
   public:
    explicit LiveView(DisplayPage& page) : m_page(page) {}
    void setColumnCounter(int column) override { m_page.setColumnCounter(column); }
    void setProgress(int value) override { m_page.setProgress(value); }
    void setImageShown(bool) override {}
    void setScanRunning(bool) override {}
    int currentWidth() const override { return m_page.currentWidth(); }

   private:
    DisplayPage& m_page;
  };
  LiveScreen m_liveScreen;
  LiveView m_liveView{*this};

  ColourChooser m_chooseColour;
  std::function<QString()> m_chooseSaveFile;
  QString m_bitmapFolder;

  PageContext m_ctx;
  DisplayImage& m_image;
  AreaFields m_fields;
  ViewThrottle m_throttle;  // the column counter and the bar while a scan runs
  bool m_scanRunning = false;  // startScan() runs, its closing box included
  StartGate m_startGate;
};

}  // namespace vkt
