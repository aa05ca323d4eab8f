#include "app/mainwindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLocale>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "app/appicon.h"
#include "app/messageboxprompter.h"
#include "app/tooltips.h"
#include "common/timing.h"
#include "common/userfolders.h"
#include "link/connection.h"
#include "link/statusprobe.h"
#include "signal/sigmf.h"

namespace vkt {

MainWindow::MainWindow(const LinkSettings& settings, Prompter* prompter, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(tr("WLAN Interface to VKT 30/31"));
  setWindowIcon(appIcon());
  m_ownPrompter = std::make_unique<MessageBoxPrompter>(this);
  m_prompter = prompter ? prompter : m_ownPrompter.get();

  // The client area is laid out rather than placed, so the window resizes and follows the screen's scale and
  // fonts; it opens at 1007 x 586 below the menu, or larger when the layout needs more.
  auto* client = new QWidget(this);
  setCentralWidget(client);
  auto* clientLayout = new QVBoxLayout(client);
  clientLayout->setContentsMargins(0, 0, 0, 10);
  clientLayout->setSpacing(0);
  buildStatusStrip(client);
  // Off until View > History asks for it (remembered).
  m_historyPane = new HistoryPane(m_history, this);
  addDockWidget(Qt::BottomDockWidgetArea, m_historyPane);
  m_historyPane->hide();
  buildMenu();

  // The link objects exist before the pages, which talk to the receiver through the session, and
  // go after them (see the destructor).
  m_link = std::make_unique<Link>(settings);
  m_session = std::make_unique<Session>(m_link.get(), m_prompter);
  showConnectHintText();
  m_connectHint->setToolTip(tr("The receiver is looked for at %1, port %2.").arg(settings.host).arg(settings.port));

  m_pageTabs = new QTabWidget(client);
  m_pageTabs->setObjectName(QStringLiteral("pageTabs"));
  auto* pages = new QHBoxLayout;
  pages->setContentsMargins(11, 0, 11, 0);
  pages->addWidget(m_pageTabs);
  clientLayout->addLayout(pages, 1);
  const PageContext context{*m_session, *m_prompter, m_openDialog, m_displayImage,
                            [this](const HistoryEntry& e) { addHistory(e); }};
  m_updatePage = new UpdatePage(context);
  m_displayPage = new DisplayPage(context);
  m_spectrumPage = new SpectrumPage(context);
  m_memoryPage = new MemoryPage(context);
  m_recorderPage = new RecorderPage(context);
  m_pageTabs->addTab(m_updatePage, tr("Update Software"));
  m_pageTabs->addTab(m_displayPage, tr("Display Copy"));
  m_pageTabs->addTab(m_spectrumPage, tr("VKT17E"));
  m_pageTabs->addTab(m_memoryPage, tr("Speicherplätze"));
  m_pageTabs->addTab(m_recorderPage, tr("Recorder"));
  applyToolTips(this);
  // Present in the window, never shown. The tab widget's own keys and the tab bar's wheel and arrow keys
  // skip disabled tabs but not hidden ones, so the hidden tabs are disabled in the bar as well (their pages
  // stay enabled).
  for (QWidget* hidden : {static_cast<QWidget*>(m_spectrumPage), static_cast<QWidget*>(m_memoryPage)}) {
    m_pageTabs->setTabVisible(m_pageTabs->indexOf(hidden), false);
    m_pageTabs->tabBar()->setTabEnabled(m_pageTabs->indexOf(hidden), false);
  }
  m_pageTabs->setCurrentWidget(m_updatePage);
  m_shownPage = m_updatePage;
  buildPageKeys();

  m_infoDialog = new InfoDialog(this);
  resize(openingSize());

  // The link start-up, then the picture in the frame colour.
  connect(m_session.get(), &Session::wlanChanged, m_wlanCheck, &QCheckBox::setChecked);
  connect(m_session.get(), &Session::wlanChanged, this, &MainWindow::showConnectHint);
  connect(m_session.get(), &Session::versionTextChanged, m_versionEdit, &QLineEdit::setText);
  // A lost link (a failed write included) calls the probe off; the next connection brings it back.
  connect(m_session.get(), &Session::wlanChanged, this, [this](bool on) {
    if (!on) m_probeDelay.stop();
  });
  m_probeDelay.setSingleShot(true);
  m_probeDelay.setInterval(timing::scaledMs(timing::kProbeDelayMs));
  connect(&m_probeDelay, &QTimer::timeout, this, &MainWindow::probeDelayElapsed);
  // Every connection, the automatic ones after a lost link included, is followed by the status probe, so the
  // versions are shown whenever the link is up.
  connect(m_link.get(), &Link::connected, this, &MainWindow::linkConnected);
  // Another program holds the receiver: the link tries again at its back-off pace, and the strip says why the
  // box stays unticked; the strip says what the link does after it lost a connection, as it does it.
  auto news = [this](LinkNews n, int retryMs = 0) {
    m_linkNews = n;
    m_takenRetryMs = retryMs;
    showConnectHintText();
    showConnectHint();
  };
  connect(m_link.get(), &Link::connectionTaken, this,
          [news](int retryMs) { news(retryMs > 0 ? LinkNews::TakenPausing : LinkNews::None, retryMs); });
  connect(m_link.get(), &Link::retrying, this, [news] { news(LinkNews::TakenRetrying); });
  connect(m_link.get(), &Link::connectionSettled, this, [news] { news(LinkNews::None); });
  connect(m_link.get(), &Link::connectionLost, this,
          [news](LinkLoss why) { news(why == LinkLoss::NoAnswer ? LinkNews::NoAnswer : LinkNews::Lost); });
  connect(m_link.get(), &Link::connected, this, [news] { news(LinkNews::None); });
  connect(m_session.get(), &Session::stateChanged, this, &MainWindow::probeWhenIdle);
  connect(m_pageTabs, &QTabWidget::currentChanged, this, &MainWindow::pageChanged);
  connect(m_updatePage, &UpdatePage::syncRequested, this, &MainWindow::runProbe);
  wirePages();
  connect(m_link.get(), &Link::startupFinished, this, &MainWindow::onStartupFinished);
  m_closing = false;
  m_link->start();
  m_displayImage.fillFrame();
  m_displayPage->refreshImage();
}

MainWindow::~MainWindow() {
  // The pages go first: they hold hooks into the session and use the picture. Then the
  // link goes before the session.
  m_closing = true;
  delete m_pageTabs;
  m_pageTabs = nullptr;
  m_updatePage = nullptr;
  m_displayPage = nullptr;
  m_spectrumPage = nullptr;
  m_memoryPage = nullptr;
  m_recorderPage = nullptr;
  m_link.reset();
  m_session.reset();
}

// 1007 x 586 below the menu, or what the pages need to show everything whole (the Display Copy picture), but
// never more than the screen holds: on a small screen the lists and the picture give way.
QSize MainWindow::openingSize() const {
  QSize size = QSize(1007, 586 + menuBar()->sizeHint().height()).expandedTo(sizeHint());
  if (const QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size() - kFrameAllowance);
  return size.expandedTo(minimumSizeHint());
}

// What the pages ask of each other goes through the window.
void MainWindow::wirePages() {
  // While an update runs no other page can be chosen; the update page itself holds its controls off, so its
  // progress shows in the colours of a running transfer.
  connect(m_updatePage, &UpdatePage::controlsEnabledChanged, this, [this](bool enabled) {
    m_pageTabs->tabBar()->setEnabled(enabled);
    for (int i = 0; i < m_pageTabs->count(); ++i)
      if (m_pageTabs->widget(i) != m_updatePage) m_pageTabs->widget(i)->setEnabled(enabled);
  });
  connect(m_recorderPage, &RecorderPage::controlsEnabledChanged, this, [this](bool enabled) {
    // Not the whole page control: the Recorder page's Cancel stops the upload.
    m_pageTabs->tabBar()->setEnabled(enabled);
    for (int i = 0; i < m_pageTabs->count(); ++i)
      if (m_pageTabs->widget(i) != m_recorderPage) m_pageTabs->widget(i)->setEnabled(enabled);
  });
  connect(m_recorderPage, &RecorderPage::displayImageChanged, m_displayPage, &DisplayPage::refreshImage);
  connect(m_recorderPage, &RecorderPage::slotFileOpenRequested, m_memoryPage, qOverload<>(&MemoryPage::openSlotFile));
  connect(m_recorderPage, &RecorderPage::slotFileSaveRequested, m_memoryPage, qOverload<>(&MemoryPage::saveSlotFile));
  connect(m_updatePage, &UpdatePage::activityChanged, this, &MainWindow::activityChanged);
  connect(m_displayPage, &DisplayPage::activityChanged, this, &MainWindow::activityChanged);
  connect(m_memoryPage, &MemoryPage::activityChanged, this, &MainWindow::activityChanged);
  connect(m_recorderPage, &RecorderPage::activityChanged, this, &MainWindow::activityChanged);
  // The spectrum page moves its grip with the grip move records of the Recorder dispatch.
  m_recorderPage->recorder().setGripSink(m_spectrumPage);
}

void MainWindow::buildStatusStrip(QWidget* client) {
  auto* bevel = new QFrame(client);
  bevel->setObjectName(QStringLiteral("statusBevel"));
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFixedHeight(1);
  m_statusGroup = new QGroupBox(client);
  m_statusGroup->setObjectName(QStringLiteral("statusGroup"));
  m_statusGroup->setEnabled(false);
  m_wlanCheck = new QCheckBox(tr("WLAN Access to Device:"), m_statusGroup);
  m_wlanCheck->setObjectName(QStringLiteral("wlanCheck"));
  m_wlanCheck->setLayoutDirection(Qt::RightToLeft);
  auto* box = new QHBoxLayout(m_statusGroup);
  box->setContentsMargins(9, 3, 8, 3);
  box->addWidget(m_wlanCheck);
  m_versionEdit = new QLineEdit(client);
  m_versionEdit->setObjectName(QStringLiteral("versionEdit"));
  m_versionEdit->setReadOnly(true);
  m_versionEdit->setEnabled(false);
  // Wide enough for the longest version text in the font in use: a software version from 0x8000 on has eight
  // digits ("LAN V03; VKT0001 VFFFF8000"), each as wide as the widest digit.
  {
    const QFontMetrics fm = m_versionEdit->fontMetrics();
    int digit = 0;
    for (const QChar c : QStringLiteral("0123456789ABCDEF")) digit = std::max(digit, fm.horizontalAdvance(c));
    const int text = fm.horizontalAdvance(QStringLiteral("LAN V; VKT V")) + 14 * digit;
    QStyleOptionFrame frame;
    frame.initFrom(m_versionEdit);
    frame.lineWidth = m_versionEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, m_versionEdit);
    const QMargins m = m_versionEdit->textMargins();
    // 2 + 2: the line edit's own margin either side of its text.
    const QSize contents(text + 4 + m.left() + m.right() + 2, fm.height());
    const int width =
        m_versionEdit->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, contents, m_versionEdit).width();
    m_versionEdit->setFixedWidth(std::max(185, width));
  }
  m_versionEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The hint takes the room left of the check box (which stays where it is without it), in two lines.
  m_connectHint = new QLabel(client);
  m_connectHint->setObjectName(QStringLiteral("connectHint"));
  m_connectHint->setWordWrap(true);
  m_connectHint->setFixedWidth(256 - 11 - 7);
  m_connectHint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QSizePolicy keep = m_connectHint->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  m_connectHint->setSizePolicy(keep);
  m_connectHint->setVisible(false);

  auto* strip = new QHBoxLayout;
  strip->setContentsMargins(11, 4, 11, 8);
  strip->setSpacing(7);
  strip->addWidget(m_connectHint);
  strip->addWidget(m_statusGroup);
  strip->addWidget(m_versionEdit);
  m_statusNote = new StatusNote(client);
  strip->addWidget(m_statusNote, 1);
  auto* layout = static_cast<QBoxLayout*>(client->layout());
  layout->addWidget(bevel);
  layout->addLayout(strip);
}

void MainWindow::buildMenu() {
  auto* mb = menuBar();
  mb->setObjectName(QStringLiteral("mainMenu"));
  auto* fileMenu = mb->addMenu(tr("&File"));
  fileMenu->setObjectName(QStringLiteral("fileMenu"));
  m_openAction = fileMenu->addAction(tr("&Open"));
  m_openAction->setObjectName(QStringLiteral("openAction"));
  m_openAction->setShortcuts(QKeySequence::Open);
  m_saveAction = fileMenu->addAction(tr("&Save"));
  m_saveAction->setObjectName(QStringLiteral("saveAction"));
  m_saveAction->setShortcuts(QKeySequence::Save);
  fileMenu->addSeparator();
  m_quitAction = fileMenu->addAction(tr("&Close"));
  m_quitAction->setObjectName(QStringLiteral("quitAction"));
  // The item ends the program (after asking), so it takes the platform's Quit keys; Ctrl+Q where there are none.
  m_quitAction->setShortcuts(QKeySequence::Quit);
  if (m_quitAction->shortcuts().isEmpty()) m_quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  auto* interfaceMenu = mb->addMenu(tr("&Interface"));
  interfaceMenu->setObjectName(QStringLiteral("interfaceMenu"));
  m_findConnectionAction = interfaceMenu->addAction(tr("Find &WLAN Connection"));
  m_findConnectionAction->setObjectName(QStringLiteral("findConnectionAction"));
  auto* viewMenu = mb->addMenu(tr("&View"));
  viewMenu->setObjectName(QStringLiteral("viewMenu"));
  QAction* history = m_historyPane->toggleViewAction();
  history->setText(tr("&History"));
  history->setObjectName(QStringLiteral("historyAction"));
  viewMenu->addAction(history);
  auto* helpMenu = mb->addMenu(tr("&Help"));
  helpMenu->setObjectName(QStringLiteral("helpMenu"));
  m_infoAction = helpMenu->addAction(tr("&Info"));
  m_infoAction->setObjectName(QStringLiteral("infoAction"));
  connect(m_openAction, &QAction::triggered, this, &MainWindow::openFile);
  connect(m_saveAction, &QAction::triggered, this, &MainWindow::saveFile);
  connect(m_quitAction, &QAction::triggered, this, &MainWindow::exitProgram);
  connect(m_findConnectionAction, &QAction::triggered, this, &MainWindow::findConnectionClicked);
  connect(m_infoAction, &QAction::triggered, this, &MainWindow::showInfo);
}

namespace {

// The program's settings file, or none when something other than a plain file sits at its place: reading a
// pipe or a device would hold the program before its window appears, and writing would go into it.
std::unique_ptr<QSettings> settingsFile() {
#ifdef Q_OS_WIN
  // Windows keeps a program's settings in the registry (HKEY_CURRENT_USER\Software\vktlink\vktlink).
  if (!settingsFilePathChosen())
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("vktlink"),
                                       QStringLiteral("vktlink"));
#endif
  const QString path = settingsFilePath();
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) return nullptr;
  return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// A saved place and size that fits one of the screens there are now, frame and title included. A size larger
// than the screen is cut to it (a window of millions of pixels would never get its picture) and the window then
// placed wholly on the screen; a place off every screen moves onto the primary one. A window that fits and can
// be reached stays where it was left, even partly off the screen.
QRect fitOnScreens(QRect g, const QSize& minimum, const QMargins& frame) {
  const QScreen* screen = QGuiApplication::screenAt(g.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return g;
  const QRect avail = screen->availableGeometry().marginsRemoved(frame);
  const bool cut = g.width() > avail.width() || g.height() > avail.height();
  g.setSize(g.size().boundedTo(avail.size()).expandedTo(minimum.boundedTo(avail.size())));
  // Reachable: the top edge, where the title is, lies on the screen far enough to take the window by it.
  constexpr int kGrip = 64;
  const bool reachable = g.top() >= avail.top() && g.top() < avail.bottom() - kGrip &&
                         g.right() >= avail.left() + kGrip && g.left() <= avail.right() - kGrip;
  if (cut || !reachable) {
    g.moveLeft(std::clamp(g.left(), avail.left(), avail.right() + 1 - g.width()));
    g.moveTop(std::clamp(g.top(), avail.top(), avail.bottom() + 1 - g.height()));
  }
  return g;
}

}  // namespace

void MainWindow::restoreSettings() {
  m_remember = true;
  const auto s = settingsFile();
  if (!s) return;
  if (s->contains(QStringLiteral("window/geometry"))) {
    restoreGeometry(s->value(QStringLiteral("window/geometry")).toByteArray());
    // The frame is known once the window has one; before, the usual room for a frame and its title is kept.
    const QRect frameRect = frameGeometry();
    const QMargins frame = testAttribute(Qt::WA_WState_Created) && frameRect != geometry()
                               ? QMargins(geometry().left() - frameRect.left(), geometry().top() - frameRect.top(),
                                          frameRect.right() - geometry().right(),
                                          frameRect.bottom() - geometry().bottom())
                               : QMargins(kFrameAllowance.width() / 2, kFrameAllowance.height() - kFrameAllowance.width() / 2,
                                          kFrameAllowance.width() / 2, kFrameAllowance.width() / 2);
    // Maximised and full screen are only wishes: without a window manager the saved normal size is what opens,
    // so it is fitted in every state, and the state is asked for again on top of it.
    const Qt::WindowStates states = windowState();
    constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (states & kLarge) setWindowState(states & ~kLarge);
    setGeometry(fitOnScreens(geometry(), minimumSizeHint(), frame));
    if (states & kLarge) setWindowState(states);
  }
  const QString folder = s->value(QStringLiteral("recorder/targetFolder")).toString();
  if (const auto type = sigmfDatatypeFromName(s->value(QStringLiteral("recorder/sigmfDatatype")).toString()))
    m_recorderPage->setSigmfDatatype(*type);
  // A folder of the program's own (where an earlier version copied into) is no choice of the user's.
  if (!folder.isEmpty() && QFileInfo(folder).isDir() && !isProgramFolder(folder))
    m_recorderPage->setTargetFolder(folder);

  bool ok = false;
  const int preset = s->value(QStringLiteral("displayCopy/preset")).toInt(&ok);
  if (ok && preset >= int(AreaPreset::FullVga) && preset <= int(AreaPreset::DiagramWvga)) {
    ScanArea a;
    a.x = s->value(QStringLiteral("displayCopy/x"), a.x).toInt();
    a.y = s->value(QStringLiteral("displayCopy/y"), a.y).toInt();
    a.w = s->value(QStringLiteral("displayCopy/w"), a.w).toInt();
    a.h = s->value(QStringLiteral("displayCopy/h"), a.h).toInt();
    m_displayPage->restoreArea(AreaPreset(preset), a);
  }
  const QColor frame(s->value(QStringLiteral("displayCopy/frameColour")).toString());
  if (frame.isValid()) m_displayPage->setFrameColour(frame);

  m_openDialog.setFolder(s->value(QStringLiteral("dialogs/open")).toString());
  m_displayPage->setBitmapFolder(s->value(QStringLiteral("dialogs/saveBitmap")).toString());
  m_memoryPage->setSlotFolder(s->value(QStringLiteral("dialogs/saveSlots")).toString());
  m_displayPage->setRecordFolder(s->value(QStringLiteral("displayCopy/recordFolder")).toString());
  m_historyPane->setVisible(s->value(QStringLiteral("window/history"), false).toBool());
}

void MainWindow::saveSettings() const {
  if (!m_remember) return;
  const auto s = settingsFile();
  if (!s) return;
  s->setValue(QStringLiteral("window/geometry"), saveGeometry());
  s->setValue(QStringLiteral("recorder/targetFolder"), m_recorderPage->targetFolder());
  s->setValue(QStringLiteral("recorder/sigmfDatatype"), sigmfDatatypeName(m_recorderPage->sigmfDatatype()));
  const ScanArea& a = m_displayPage->areaFields().area();
  s->setValue(QStringLiteral("displayCopy/preset"), int(m_displayPage->areaFields().preset()));
  s->setValue(QStringLiteral("displayCopy/x"), a.x);
  s->setValue(QStringLiteral("displayCopy/y"), a.y);
  s->setValue(QStringLiteral("displayCopy/w"), a.w);
  s->setValue(QStringLiteral("displayCopy/h"), a.h);
  s->setValue(QStringLiteral("displayCopy/frameColour"), m_displayImage.frameColour().name());
  s->setValue(QStringLiteral("dialogs/open"), m_openDialog.folder());
  s->setValue(QStringLiteral("dialogs/saveBitmap"), m_displayPage->bitmapFolder());
  s->setValue(QStringLiteral("dialogs/saveSlots"), m_memoryPage->slotFolder());
  s->setValue(QStringLiteral("displayCopy/recordFolder"), m_displayPage->recordFolder());
  s->setValue(QStringLiteral("window/history"), !m_historyPane->isHidden());
}

bool MainWindow::recorderShown() const { return m_pageTabs->currentWidget() == m_recorderPage; }

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDown and Ctrl+PgUp move to the next or previous page whose tab is shown,
// wherever the keyboard focus is (a list or a spin box would take the page keys for itself).
void MainWindow::buildPageKeys() {
  auto pageKey = [this](QKeyCombination keys, int step) {
    auto* shortcut = new QShortcut(QKeySequence(keys), this);
    connect(shortcut, &QShortcut::activated, this, [this, step] { stepPage(step); });
  };
  pageKey(Qt::CTRL | Qt::Key_Tab, 1);
  pageKey(Qt::CTRL | Qt::Key_PageDown, 1);
  pageKey(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1);
  pageKey(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1);
  pageKey(Qt::CTRL | Qt::Key_PageUp, -1);
}

void MainWindow::stepPage(int step) {
  if (!m_pageTabs->isEnabled() || !m_pageTabs->tabBar()->isEnabled()) return;  // an operation holds the page
  const int n = m_pageTabs->count();
  for (int i = 1, at = m_pageTabs->currentIndex(); i < n; ++i) {
    const int next = ((at + step * i) % n + n) % n;
    if (m_pageTabs->isTabVisible(next) && m_pageTabs->tabBar()->isTabEnabled(next)) {
      m_pageTabs->setCurrentIndex(next);
      return;
    }
  }
}

void MainWindow::pageChanged() {
  // Whichever way a page was chosen, a page whose tab is hidden is not shown: the one before stays.
  const int index = m_pageTabs->currentIndex();
  if (index >= 0 && !m_pageTabs->isTabVisible(index) && m_shownPage) {
    m_pageTabs->setCurrentWidget(m_shownPage);
    return;
  }
  m_shownPage = m_pageTabs->currentWidget();
  // The other pages need the link: the live screen gives way (after the column on its way).
  if (m_shownPage != m_displayPage) m_displayPage->stopLive();
  // What arrives while no operation runs goes to the shown page's handling; a running one keeps its own.
  m_session->router().setRecorderPageShown(recorderShown());
}

void MainWindow::onStartupFinished(bool connected) {
  m_startupDone = true;
  showConnectHint();
  if (!connected || m_closing || !m_link->isConnected()) return;
  m_session->setWlan(true);
  m_probeDelay.start();
}

void MainWindow::showConnectHint() {
  m_connectHint->setVisible(!m_closing && (m_linkNews != LinkNews::None || (m_startupDone && !m_session->wlan())));
  // Hidden, the hint keeps its width (the check box stays where it is) but not the lines of its text: they
  // made the strip taller than its group box, more so in German, and the pages lost that height.
  if (m_connectHint->isHidden())
    m_connectHint->clear();
  else
    showConnectHintText();
}

// "host:port", an IPv6 address in brackets.
QString receiverAddressText(const LinkSettings& settings) {
  const QString host =
      settings.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(settings.host) : settings.host;
  return QStringLiteral("%1:%2").arg(host).arg(settings.port);
}

void MainWindow::showConnectHintText() {
  if (m_connectHint->isHidden()) return;
  if (m_linkNews == LinkNews::TakenPausing)
    m_connectHint->setText(tr("Another program has taken the receiver. Trying again in %1 s.")
                               .arg(QLocale().toString(m_takenRetryMs / 1000.0, 'g', 2)));
  else if (m_linkNews == LinkNews::TakenRetrying)
    m_connectHint->setText(tr("Another program has taken the receiver. Trying again now."));
  else if (m_linkNews == LinkNews::Lost)
    m_connectHint->setText(tr("The connection to the receiver was lost. Connecting again…"));
  else if (m_linkNews == LinkNews::NoAnswer)
    m_connectHint->setText(tr("The receiver no longer answers. Connecting again…"));
  else
    m_connectHint->setText(tr("No receiver at %1. Join its WLAN, then use Interface > Find WLAN Connection.")
                               .arg(receiverAddressText(m_link->settings())));
}

void MainWindow::linkConnected() {
  if (m_closing) return;
  m_probeDelay.start();
}

bool MainWindow::operationRunning() const {
  return !m_running.isEmpty() || m_probeRunning || m_session->awaitingReply() || m_session->router().claimed();
}

void MainWindow::probeWhenIdle() {
  if (!m_probeDue || m_closing || operationRunning() || m_probeDelay.isActive()) return;
  m_probeDue = false;
  m_probeDelay.start();
}

void MainWindow::updateStartControls() {
  const bool idle = m_running.isEmpty() && !m_probeRunning;
  if (m_updatePage) m_updatePage->setStartAllowed(idle);
  if (m_displayPage) m_displayPage->setStartAllowed(idle);
  if (m_memoryPage) m_memoryPage->setStartAllowed(idle);
  if (m_recorderPage) m_recorderPage->setStartAllowed(idle);
}

// File > Open and File > Save act for the page that is shown.
void MainWindow::openFile() {
  if (auto* t = dynamic_cast<FileMenuTarget*>(m_pageTabs->currentWidget())) t->fileOpen();
}

void MainWindow::saveFile() {
  if (auto* t = dynamic_cast<FileMenuTarget*>(m_pageTabs->currentWidget())) t->fileSave();
}

void MainWindow::findConnectionClicked() {
  // It makes the connection afresh: the live screen stops first, and it runs once that has ended.
  if (m_displayPage->liveRunning()) {
    m_findAfterLive = true;
    m_displayPage->stopLive();
    return;
  }
  const HistoryStamp stamp(tr("Find WLAN Connection"));
  const bool found = findConnection(*m_session);
  showConnectHint();
  addHistory(stamp.entry(found ? Result::success(tr("Connected to %1.").arg(receiverAddressText(m_link->settings())))
                               : Result{Outcome::NotConnected, tr("No receiver at %1.")
                                                                   .arg(receiverAddressText(m_link->settings()))}));
}

void MainWindow::addHistory(const HistoryEntry& entry) {
  m_history.add(entry);
  m_statusNote->showResult(entry.what, entry.result);
}

bool MainWindow::onlyLiveRunning() const {
  return !m_running.isEmpty() &&
         std::all_of(m_running.begin(), m_running.end(), [](Activity a) { return a == Activity::LiveScreen; });
}

void MainWindow::runProbe() {
  if (operationRunning()) return;
  m_probeRunning = true;
  updateStartControls();
  runStatusProbe(*m_session, *m_updatePage);
  m_probeRunning = false;
  updateStartControls();
  probeWhenIdle();
}

void MainWindow::probeDelayElapsed() {
  m_probeDelay.stop();
  m_session->processPendingEvents();
  if (!m_session->wlan() || m_closing) return;
  // A reconnection during an operation: the probe's request would cut into the operation's exchange.
  if (operationRunning()) {
    m_probeDue = true;
    return;
  }
  runProbe();
}

void MainWindow::activityChanged(Activity activity, bool running) {
  if (running) {
    m_running.append(activity);
  } else {
    m_running.removeOne(activity);
    probeWhenIdle();
  }
  // An operation owns the page's file and the link while it runs: File > Open would change the update's File
  // field or the slots being sent, File > Save would save a half-drawn picture, and Find WLAN Connection would
  // cut into the exchange.
  const bool idle = m_running.isEmpty();
  // The live screen shows only complete pictures, and gives way to Find WLAN Connection.
  for (QAction* a : {m_openAction, m_saveAction, m_findConnectionAction}) a->setEnabled(idle || onlyLiveRunning());
  if (activity == Activity::LiveScreen && !running && m_findAfterLive) {
    m_findAfterLive = false;
    // Once the live screen's handler has returned, not inside it.
    QTimer::singleShot(0, this, &MainWindow::findConnectionClicked);
  }
  updateStartControls();
  // A close question about operations that have all ended asks about nothing: it goes (the window stays, and
  // closes without a question from now on).
  if (idle && m_askingToClose) m_prompter->withdrawQuestions();
}

QString MainWindow::closeQuestion() const {
  if (m_running.isEmpty()) return {};
  QStringList names;
  bool risky = false;
  QList<Activity> named;
  for (Activity a : m_running) {
    if (named.contains(a)) continue;  // each once, however often it was started
    named << a;
    QString name = activityName(a);
    if (!names.isEmpty()) name[0] = name[0].toLower();
    names << name;
    risky = risky || activityRisksReceiver(a);
  }
  const QString what = names.size() == 1 ? tr("%1 is running.").arg(names.first())
                                         : tr("%1 are running.").arg(QLocale().createSeparatedList(names));
  if (risky)
    return what + QLatin1Char(' ') + tr("Stopping it now can leave the receiver unusable.") + QStringLiteral("\n\n") +
           tr("Close the application anyway?");
  return what + QStringLiteral("\n\n") + tr("Close the application and stop it?");
}

bool MainWindow::mayStopRunning() {
  if (m_running.isEmpty() || m_closeAgreed || onlyLiveRunning()) return true;
  if (m_askingToClose) return false;  // the question is open already
  // The question does not stop the operation: a modal box would hold the operation's own wait, and an
  // update left waiting for the answer would run into its reply time-out. The answer closes the window
  // when it comes; a front end that answers at once answers here.
  struct Asking {
    bool inCall = true;
    bool answered = false;
    bool yes = false;
  };
  auto asking = std::make_shared<Asking>();
  m_askingToClose = true;
  m_prompter->ask(closeQuestion(), [this, asking, window = QPointer<MainWindow>(this)](bool yes) {
    if (asking->inCall) {
      asking->answered = true;
      asking->yes = yes;
      return;
    }
    if (!window) return;
    m_askingToClose = false;
    if (!yes || m_closing) return;
    m_closeAgreed = true;
    close();
  });
  asking->inCall = false;
  if (!asking->answered) return false;
  m_askingToClose = false;
  return asking->yes;
}

void MainWindow::exitProgram() {
  // While an operation runs the question names it, in place of the plain one.
  if (!m_running.isEmpty()) {
    if (!mayStopRunning()) return;
    m_closeAgreed = true;
    close();
    return;
  }
  if (m_prompter->confirm(tr("Close application?"))) close();
}

void MainWindow::showInfo() { m_infoDialog->exec(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing: stop the link, let any running operation return, leave the Recorder page. Closing
  // stops a running operation, so that is asked first.
  if (!m_closing && !mayStopRunning()) {
    event->ignore();
    return;
  }
  saveSettings();
  // The receiver is told to stop sending columns while the link is still there.
  m_displayPage->stopLive();
  m_closing = true;
  m_link->beginClose();
  m_ownPrompter->setSilent(true);
  m_session->abortWaits();
  if (recorderShown()) m_pageTabs->setCurrentWidget(m_updatePage);
  event->accept();
}

}  // namespace vkt
