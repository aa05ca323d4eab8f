#pragma once

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTimer>
#include <memory>

#include "app/activity.h"
#include "app/displaypage.h"
#include "app/filedialogs.h"
#include "app/history.h"
#include "app/historypane.h"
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

// Where the link looks for the receiver, as the window names it: "host:port", an IPv6 address in brackets.
QString receiverAddressText(const LinkSettings& settings);

// The main window: status strip, pages, menu, and the link it owns.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // prompter: where messages go; the window's own message boxes when null.
  explicit MainWindow(const LinkSettings& settings, Prompter* prompter = nullptr, QWidget* parent = nullptr);
  ~MainWindow() override;

  Session& session() { return *m_session; }
  Link& link() { return *m_link; }
  DisplayImage& displayImage() { return m_displayImage; }

  // The open dialog shared by the pages' File > Open (tests answer it through its chooser).
  OpenDialog& openDialog() { return m_openDialog; }

  // Room left on the screen for the window manager's frame and title when the window opens.
  static constexpr QSize kFrameAllowance{16, 48};
  // The window is closing (closeEvent has run).
  bool closing() const { return m_closing; }
  // The long operations running now, in the order they started.
  const QList<Activity>& running() const { return m_running; }
  // What closing asks while operations run (empty when none runs).
  QString closeQuestion() const;

  // Puts back what the last run left (geometry, target folder, Display Copy area and frame colour, the
  // dialogs' folders) and remembers it again when the window closes. A window never asked to stays
  // out of the settings (tests, screenshots).
  void restoreSettings();
  void saveSettings() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private Q_SLOTS:
  void openFile();
  void saveFile();
  void findConnectionClicked();
  void exitProgram();
  void showInfo();
  void runProbe();
  void probeDelayElapsed();
  // Page change: routes the received records for the page now shown.
  void pageChanged();

 private:
  bool recorderShown() const;
  void buildStatusStrip(QWidget* client);
  void buildMenu();
  void onStartupFinished(bool connected);
  void wirePages();
  void activityChanged(Activity activity, bool running);
  // What a page or the window did: into the History and, for a few seconds, the strip.
  void addHistory(const HistoryEntry& entry);
  // Only the live screen runs (it stops without a question, and gives way to what the user starts).
  bool onlyLiveRunning() const;
  // Closing now stops a running operation: asks first (once, whichever way the close came). True to close.
  bool mayStopRunning();
  // An operation talks to the receiver now: the status probe waits for its end.
  bool operationRunning() const;
  void linkConnected();
  // The probe fell due while an operation ran: it runs once the operation has ended.
  void probeWhenIdle();
  // One operation at a time: while one runs (the status probe included), what would start another is off
  // on every page.
  void updateStartControls();
  void showConnectHint();
  void showConnectHintText();
  void buildPageKeys();
  QSize openingSize() const;
  // Shows the next (step 1) or previous (step -1) page whose tab is shown, round the end.
  void stepPage(int step);

  // Status strip.
  QGroupBox* m_statusGroup;
  QCheckBox* m_wlanCheck;
  QLineEdit* m_versionEdit;
  // How to connect, while no receiver is connected.
  QLabel* m_connectHint;
  // Pages, in their order.
  QTabWidget* m_pageTabs;
  UpdatePage* m_updatePage;
  DisplayPage* m_displayPage;
  SpectrumPage* m_spectrumPage;
  MemoryPage* m_memoryPage;
  RecorderPage* m_recorderPage;
  // The last result in the strip, and View > History.
  StatusNote* m_statusNote;
  HistoryModel m_history;
  HistoryPane* m_historyPane;
  // Find WLAN Connection was asked for while the live screen ran: it runs once the live screen has stopped.
  bool m_findAfterLive = false;
  // Menu.
  QAction* m_openAction;
  QAction* m_saveAction;
  QAction* m_quitAction;
  QAction* m_findConnectionAction;
  QAction* m_infoAction;
  InfoDialog* m_infoDialog;
  OpenDialog m_openDialog;

  std::unique_ptr<MessageBoxPrompter> m_ownPrompter;
  Prompter* m_prompter;
  DisplayImage m_displayImage;
  std::unique_ptr<Link> m_link;
  std::unique_ptr<Session> m_session;
  bool m_closing = false;
  QWidget* m_shownPage = nullptr;  // the page shown last
  QList<Activity> m_running;
  bool m_askingToClose = false;  // the close question is open
  bool m_closeAgreed = false;    // the close question was answered Yes
  bool m_probeDue = false;
  bool m_probeRunning = false;
  QTimer m_probeDelay;         // the status probe after each connection
  bool m_startupDone = false;  // the first connection attempt has ended
  // What the strip says of the link beyond "no receiver": what it does after losing a connection.
  enum class LinkNews { None, TakenPausing, TakenRetrying, Lost, NoAnswer };
  LinkNews m_linkNews = LinkNews::None;
  int m_takenRetryMs = 0;   // another program holds the receiver: the link's pause before its next try
  bool m_remember = false;  // restoreSettings() ran: the window saves its settings on closing
};

}  // namespace vkt
