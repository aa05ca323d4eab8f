#pragma once

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <memory>

#include "app/activity.h"
#include "app/displaypage.h"
#include "app/filedialogs.h"
#include "app/infodialog.h"
#include "app/memorypage.h"
#include "app/recorderpage.h"
#include "app/spectrumpage.h"
#include "app/updatepage.h"
#include "display/displayimage.h"
#include "link/link.h"
#include "link/session.h"

namespace vkt {

class MessageBoxPrompter;

// The main window: status strip, pages, menu, and the link it owns.
class TFMain : public QMainWindow {
  Q_OBJECT
 public:
  // prompter: where messages go; the window's own message boxes when null.
  explicit TFMain(const LinkSettings& settings, Prompter* prompter = nullptr, QWidget* parent = nullptr);
  ~TFMain() override;

  Session& session() { return *m_session; }
  Link& link() { return *m_link; }
  Prompter& prompter() { return *m_prompter; }
  DisplayImage& displayImage() { return m_displayImage; }

  // Status strip.
  QGroupBox* GroupBox2;
  QCheckBox* CB_WLAN;
  QLineEdit* EWLANDevice;
  // How to connect, while no receiver is connected.
  QLabel* L_Connect;
  // Pages, in their order.
  QTabWidget* PC_main;
  UpdatePage* TS_Download;
  DisplayPage* TS_Dispcpy;
  SpectrumPage* TS_VKT33;
  MemoryPage* TS_Speicher;
  RecorderPage* TS_Recorder;
  // Menu.
  QAction* MI_Oeffnen;
  QAction* MI_Speichern;
  QAction* MI_Beenden;
  QAction* MI_WLAN;
  QAction* MI_Info;
  TDLG_Info* DLG_Info;
  // The open dialog shared by the pages' File > Open.
  OpenDialog OD_App;

  void MI_OeffnenClick();
  void MI_SpeichernClick();
  void MI_WLANClick();
  void MI_BeendenClick();
  void MI_InfoClick();
  void B_SyncClick();
  void Timer3Timer();
  bool recorderShown() const;
  // Page change: routes the received records for the page now shown.
  void PC_mainChange();
  // The window is closing (FormCloseQuery has run).
  bool closing() const { return Closing; }
  // The long operations running now, in the order they started.
  const QList<Activity>& running() const { return m_running; }
  // What closing asks while operations run (empty when none runs).
  QString closeQuestion() const;

 protected:
  void closeEvent(QCloseEvent* event) override;  // FormCloseQuery

 private:
  void buildStatusStrip(QWidget* client);
  void buildMenu();
  void onStartupFinished(bool connected);
  void wirePages();
  void activityChanged(Activity activity, bool running);
  // Closing now stops a running operation: asks first (once, whichever way the close came). True to close.
  bool mayStopRunning();
  // An operation talks to the receiver now: the status probe waits for its end.
  bool operationRunning() const;
  void linkConnected();
  // The probe fell due while an operation ran: it runs once the operation has ended.
  void probeWhenIdle();
  // On the Recorder page the version reply would be taken as a plain reply: while the probe runs from there,
  // the records go to the generic dispatch and the page's buttons wait, until the versions arrived or the
  // probe's exchange ended.
  void holdGenericRouting(bool hold);
  void releaseRoutingWhenDone();
  void showConnectHint();
  void buildPageKeys();
  // Shows the next (step 1) or previous (step -1) page whose tab is shown, round the end.
  void stepPage(int step);

  std::unique_ptr<MessageBoxPrompter> m_ownPrompter;
  Prompter* m_prompter;
  DisplayImage m_displayImage;
  std::unique_ptr<Link> m_link;
  std::unique_ptr<Session> m_session;
  bool Closing = false;
  QWidget* m_shownPage = nullptr;  // the page shown last
  QList<Activity> m_running;
  bool m_askingToClose = false;  // the close question is open
  bool m_closeAgreed = false;    // File > Close asked it already
  bool m_probeDue = false;
  bool m_routingHeld = false;
  bool m_versionsSinceHold = false;
  bool m_startupDone = false;  // the first connection attempt has ended
};

}  // namespace vkt
