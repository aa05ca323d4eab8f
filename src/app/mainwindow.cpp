#include "app/mainwindow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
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
#include "link/connection.h"
#include "link/statusprobe.h"
#include "signal/sigmf.h"

namespace vkt {

TFMain::TFMain(const LinkSettings& settings, Prompter* prompter, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FMain"));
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
  buildMenu();
  buildStatusStrip(client);

  // The link objects exist before the pages, which talk to the receiver through the session, and
  // go after them (see the destructor).
  m_link = std::make_unique<Link>(settings);
  m_session = std::make_unique<Session>(m_link.get(), m_prompter);
  L_Connect->setText(tr("No receiver. Join its WLAN, then use Interface > Find WLAN Connection."));
  L_Connect->setToolTip(tr("The receiver is looked for at %1, port %2.").arg(settings.host).arg(settings.port));

  PC_main = new QTabWidget(client);
  PC_main->setObjectName(QStringLiteral("PC_main"));
  auto* pages = new QHBoxLayout;
  pages->setContentsMargins(11, 0, 11, 0);
  pages->addWidget(PC_main);
  clientLayout->addLayout(pages, 1);
  const PageContext context{*m_session, *m_prompter, OD_App, m_displayImage};
  TS_Download = new UpdatePage(context);
  TS_Dispcpy = new DisplayPage(context);
  TS_VKT33 = new SpectrumPage(context);
  TS_Speicher = new MemoryPage(context);
  TS_Recorder = new RecorderPage(context);
  PC_main->addTab(TS_Download, tr("Update Software"));
  PC_main->addTab(TS_Dispcpy, tr("Display Copy"));
  PC_main->addTab(TS_VKT33, tr("VKT17E"));
  PC_main->addTab(TS_Speicher, tr("Speicherplätze"));
  PC_main->addTab(TS_Recorder, tr("Recorder"));
  // Present in the window, never shown. The tab widget's own keys and the tab bar's wheel and arrow keys
  // skip disabled tabs but not hidden ones, so the hidden tabs are disabled in the bar as well (their pages
  // stay enabled).
  for (QWidget* hidden : {static_cast<QWidget*>(TS_VKT33), static_cast<QWidget*>(TS_Speicher)}) {
    PC_main->setTabVisible(PC_main->indexOf(hidden), false);
    PC_main->tabBar()->setTabEnabled(PC_main->indexOf(hidden), false);
  }
  PC_main->setCurrentWidget(TS_Download);
  m_shownPage = TS_Download;
  buildPageKeys();

  DLG_Info = new TDLG_Info(this);
  resize(openingSize());

  // FormCreate: the link start-up, then the picture in the frame colour.
  connect(m_session.get(), &Session::wlanChanged, CB_WLAN, &QCheckBox::setChecked);
  connect(m_session.get(), &Session::wlanChanged, this, &TFMain::showConnectHint);
  connect(m_session.get(), &Session::versionTextChanged, EWLANDevice, &QLineEdit::setText);
  connect(&m_session->probeDelay(), &QTimer::timeout, this, &TFMain::Timer3Timer);
  // Every connection, the automatic ones after a lost link included, is followed by the status probe, so the
  // versions are shown whenever the link is up.
  connect(m_link.get(), &Link::connected, this, &TFMain::linkConnected);
  connect(m_session.get(), &Session::stateChanged, this, [this] {
    probeWhenIdle();
    releaseRoutingWhenDone();
  });
  connect(m_session.get(), &Session::versionTextChanged, this, [this] {
    m_versionsSinceHold = true;
    releaseRoutingWhenDone();
  });
  connect(PC_main, &QTabWidget::currentChanged, this, &TFMain::PC_mainChange);
  connect(TS_Download->B_Sync, &QPushButton::clicked, this, &TFMain::B_SyncClick);
  wirePages();
  connect(m_link.get(), &Link::startupFinished, this, &TFMain::onStartupFinished);
  Closing = false;
  m_link->start();
  m_displayImage.fillFrame();
  TS_Dispcpy->refreshImage();
}

TFMain::~TFMain() {
  // FormDestroy. The pages go first: they hold hooks into the session and use the picture. Then the
  // receive thread ends before the client and the session go.
  Closing = true;
  delete PC_main;
  PC_main = nullptr;
  TS_Download = nullptr;
  TS_Dispcpy = nullptr;
  TS_VKT33 = nullptr;
  TS_Speicher = nullptr;
  TS_Recorder = nullptr;
  m_link.reset();
  m_session.reset();
}

// 1007 x 586 below the menu, or what the pages need to show everything whole (the Display Copy picture), but
// never more than the screen holds: on a small screen the lists and the picture give way.
QSize TFMain::openingSize() const {
  QSize size = QSize(1007, 586 + menuBar()->sizeHint().height()).expandedTo(sizeHint());
  if (const QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size() - kFrameAllowance);
  return size.expandedTo(minimumSizeHint());
}

// What the pages ask of each other goes through the window.
void TFMain::wirePages() {
  connect(TS_Download, &UpdatePage::controlsEnabledChanged, PC_main, &QWidget::setEnabled);
  connect(TS_Recorder, &RecorderPage::controlsEnabledChanged, this, [this](bool enabled) {
    // Not the whole page control: the Recorder page's Cancel stops the upload.
    PC_main->tabBar()->setEnabled(enabled);
    for (int i = 0; i < PC_main->count(); ++i)
      if (PC_main->widget(i) != TS_Recorder) PC_main->widget(i)->setEnabled(enabled);
  });
  connect(TS_Recorder, &RecorderPage::displayImageChanged, TS_Dispcpy, &DisplayPage::refreshImage);
  connect(TS_Recorder, &RecorderPage::slotFileOpenRequested, TS_Speicher, qOverload<>(&MemoryPage::openSlotFile));
  connect(TS_Recorder, &RecorderPage::slotFileSaveRequested, TS_Speicher, qOverload<>(&MemoryPage::saveSlotFile));
  connect(TS_Download, &UpdatePage::activityChanged, this, &TFMain::activityChanged);
  connect(TS_Dispcpy, &DisplayPage::activityChanged, this, &TFMain::activityChanged);
  connect(TS_Speicher, &MemoryPage::activityChanged, this, &TFMain::activityChanged);
  connect(TS_Recorder, &RecorderPage::activityChanged, this, &TFMain::activityChanged);
  // The spectrum page moves its grip with the grip move records of the Recorder dispatch.
  TS_Recorder->recorder().setGripSink(TS_VKT33);
}

void TFMain::buildStatusStrip(QWidget* client) {
  auto* bevel = new QFrame(client);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFixedHeight(1);
  GroupBox2 = new QGroupBox(client);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  GroupBox2->setEnabled(false);
  CB_WLAN = new QCheckBox(tr("WLAN Access to Device:"), GroupBox2);
  CB_WLAN->setObjectName(QStringLiteral("CB_WLAN"));
  CB_WLAN->setLayoutDirection(Qt::RightToLeft);
  auto* box = new QHBoxLayout(GroupBox2);
  box->setContentsMargins(9, 3, 8, 3);
  box->addWidget(CB_WLAN);
  EWLANDevice = new QLineEdit(client);
  EWLANDevice->setObjectName(QStringLiteral("EWLANDevice"));
  EWLANDevice->setReadOnly(true);
  EWLANDevice->setEnabled(false);
  // Wide enough for the longest version text in the font in use: a software version from 0x8000 on has eight
  // digits ("LAN V03; VKT0001 VFFFF8000"), each as wide as the widest digit.
  {
    const QFontMetrics fm = EWLANDevice->fontMetrics();
    int digit = 0;
    for (const QChar c : QStringLiteral("0123456789ABCDEF")) digit = std::max(digit, fm.horizontalAdvance(c));
    const int text = fm.horizontalAdvance(QStringLiteral("LAN V; VKT V")) + 14 * digit;
    QStyleOptionFrame frame;
    frame.initFrom(EWLANDevice);
    frame.lineWidth = EWLANDevice->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, EWLANDevice);
    const QMargins m = EWLANDevice->textMargins();
    // 2 + 2: the line edit's own margin either side of its text.
    const QSize contents(text + 4 + m.left() + m.right() + 2, fm.height());
    const int width =
        EWLANDevice->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, contents, EWLANDevice).width();
    EWLANDevice->setFixedWidth(std::max(185, width));
  }
  EWLANDevice->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The hint takes the room left of the check box (which stays where it is without it), in two lines.
  L_Connect = new QLabel(client);
  L_Connect->setObjectName(QStringLiteral("L_Connect"));
  L_Connect->setWordWrap(true);
  L_Connect->setFixedWidth(256 - 11 - 7);
  L_Connect->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QSizePolicy keep = L_Connect->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  L_Connect->setSizePolicy(keep);
  L_Connect->setVisible(false);

  auto* strip = new QHBoxLayout;
  strip->setContentsMargins(11, 4, 11, 8);
  strip->setSpacing(7);
  strip->addWidget(L_Connect);
  strip->addWidget(GroupBox2);
  strip->addWidget(EWLANDevice);
  strip->addStretch();
  auto* layout = static_cast<QBoxLayout*>(client->layout());
  layout->addWidget(bevel);
  layout->addLayout(strip);
}

void TFMain::buildMenu() {
  auto* mb = menuBar();
  mb->setObjectName(QStringLiteral("MM_VKT17"));
  auto* M_Datei = mb->addMenu(tr("&File"));
  M_Datei->setObjectName(QStringLiteral("M_Datei"));
  MI_Oeffnen = M_Datei->addAction(tr("&Open"));
  MI_Oeffnen->setObjectName(QStringLiteral("MI_Oeffnen"));
  MI_Oeffnen->setShortcuts(QKeySequence::Open);
  MI_Speichern = M_Datei->addAction(tr("&Save"));
  MI_Speichern->setObjectName(QStringLiteral("MI_Speichern"));
  MI_Speichern->setShortcuts(QKeySequence::Save);
  M_Datei->addSeparator();
  MI_Beenden = M_Datei->addAction(tr("&Close"));
  MI_Beenden->setObjectName(QStringLiteral("MI_Beenden"));
  // The item ends the program (after asking), so it takes the platform's Quit keys; Ctrl+Q where there are none.
  MI_Beenden->setShortcuts(QKeySequence::Quit);
  if (MI_Beenden->shortcuts().isEmpty()) MI_Beenden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  auto* M_Interface = mb->addMenu(tr("&Interface"));
  M_Interface->setObjectName(QStringLiteral("M_Interface"));
  MI_WLAN = M_Interface->addAction(tr("Find &WLAN Connection"));
  MI_WLAN->setObjectName(QStringLiteral("MI_WLAN"));
  auto* M_Hilfe = mb->addMenu(tr("&Help"));
  M_Hilfe->setObjectName(QStringLiteral("M_Hilfe"));
  MI_Info = M_Hilfe->addAction(tr("&Info"));
  MI_Info->setObjectName(QStringLiteral("MI_Info"));
  connect(MI_Oeffnen, &QAction::triggered, this, &TFMain::MI_OeffnenClick);
  connect(MI_Speichern, &QAction::triggered, this, &TFMain::MI_SpeichernClick);
  connect(MI_Beenden, &QAction::triggered, this, &TFMain::MI_BeendenClick);
  connect(MI_WLAN, &QAction::triggered, this, &TFMain::MI_WLANClick);
  connect(MI_Info, &QAction::triggered, this, &TFMain::MI_InfoClick);
}

namespace {

// The program's settings file (~/.config/vktlink/vktlink.conf on Linux).
std::unique_ptr<QSettings> settingsFile() {
  return std::make_unique<QSettings>(QStringLiteral("vktlink"), QStringLiteral("vktlink"));
}

}  // namespace

void TFMain::restoreSettings() {
  m_remember = true;
  const auto s = settingsFile();
  // Qt moves a geometry saved on another screen onto this one.
  if (s->contains(QStringLiteral("window/geometry")))
    restoreGeometry(s->value(QStringLiteral("window/geometry")).toByteArray());
  const QString folder = s->value(QStringLiteral("recorder/targetFolder")).toString();
  if (const auto type = sigmfDatatypeFromName(s->value(QStringLiteral("recorder/sigmfDatatype")).toString()))
    TS_Recorder->sigmfType->setCurrentText(sigmfDatatypeName(*type));
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) TS_Recorder->setTargetFolder(folder);

  bool ok = false;
  const int preset = s->value(QStringLiteral("displayCopy/preset")).toInt(&ok);
  if (ok && preset >= int(AreaPreset::FullVga) && preset <= int(AreaPreset::DiagramWvga)) {
    ScanArea a;
    a.x = s->value(QStringLiteral("displayCopy/x"), a.x).toInt();
    a.y = s->value(QStringLiteral("displayCopy/y"), a.y).toInt();
    a.w = s->value(QStringLiteral("displayCopy/w"), a.w).toInt();
    a.h = s->value(QStringLiteral("displayCopy/h"), a.h).toInt();
    TS_Dispcpy->restoreArea(AreaPreset(preset), a);
  }
  const QColor frame(s->value(QStringLiteral("displayCopy/frameColour")).toString());
  if (frame.isValid()) TS_Dispcpy->setFrameColour(frame);

  OD_App.setFolder(s->value(QStringLiteral("dialogs/open")).toString());
  TS_Dispcpy->bitmapFolder = s->value(QStringLiteral("dialogs/saveBitmap")).toString();
  TS_Speicher->slotFolder = s->value(QStringLiteral("dialogs/saveSlots")).toString();
}

void TFMain::saveSettings() const {
  if (!m_remember) return;
  const auto s = settingsFile();
  s->setValue(QStringLiteral("window/geometry"), saveGeometry());
  s->setValue(QStringLiteral("recorder/targetFolder"), TS_Recorder->targetFolder());
  s->setValue(QStringLiteral("recorder/sigmfDatatype"), TS_Recorder->sigmfType->currentText());
  const ScanArea& a = TS_Dispcpy->areaFields().area();
  s->setValue(QStringLiteral("displayCopy/preset"), int(TS_Dispcpy->areaFields().preset()));
  s->setValue(QStringLiteral("displayCopy/x"), a.x);
  s->setValue(QStringLiteral("displayCopy/y"), a.y);
  s->setValue(QStringLiteral("displayCopy/w"), a.w);
  s->setValue(QStringLiteral("displayCopy/h"), a.h);
  s->setValue(QStringLiteral("displayCopy/frameColour"), m_displayImage.frameColour().name());
  s->setValue(QStringLiteral("dialogs/open"), OD_App.folder());
  s->setValue(QStringLiteral("dialogs/saveBitmap"), TS_Dispcpy->bitmapFolder);
  s->setValue(QStringLiteral("dialogs/saveSlots"), TS_Speicher->slotFolder);
}

bool TFMain::recorderShown() const { return PC_main->currentWidget() == TS_Recorder; }

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDown and Ctrl+PgUp move to the next or previous page whose tab is shown,
// wherever the keyboard focus is (a list or a spin box would take the page keys for itself).
void TFMain::buildPageKeys() {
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

void TFMain::stepPage(int step) {
  if (!PC_main->isEnabled() || !PC_main->tabBar()->isEnabled()) return;  // an operation holds the page
  const int n = PC_main->count();
  for (int i = 1, at = PC_main->currentIndex(); i < n; ++i) {
    const int next = ((at + step * i) % n + n) % n;
    if (PC_main->isTabVisible(next) && PC_main->tabBar()->isTabEnabled(next)) {
      PC_main->setCurrentIndex(next);
      return;
    }
  }
}

void TFMain::PC_mainChange() {
  // Whichever way a page was chosen, a page whose tab is hidden is not shown: the one before stays.
  const int index = PC_main->currentIndex();
  if (index >= 0 && !PC_main->isTabVisible(index) && m_shownPage) {
    PC_main->setCurrentWidget(m_shownPage);
    return;
  }
  m_shownPage = PC_main->currentWidget();
  if (!m_routingHeld) m_session->setRecorderShown(recorderShown());
}

void TFMain::onStartupFinished(bool connected) {
  m_startupDone = true;
  showConnectHint();
  if (!connected || Closing || !m_link->isConnected()) return;
  m_session->setWlan(true);
  m_session->probeDelay().start();
}

void TFMain::showConnectHint() { L_Connect->setVisible(m_startupDone && !Closing && !m_session->wlan()); }

void TFMain::linkConnected() {
  if (Closing) return;
  m_session->probeDelay().start();
}

bool TFMain::operationRunning() const {
  return !m_running.isEmpty() || m_session->awaitingReply() || m_session->scanActive() || m_routingHeld;
}

void TFMain::probeWhenIdle() {
  if (!m_probeDue || Closing || operationRunning() || m_session->probeDelay().isActive()) return;
  m_probeDue = false;
  m_session->probeDelay().start();
}

void TFMain::holdGenericRouting(bool hold) {
  if (hold == m_routingHeld) return;
  m_routingHeld = hold;
  m_versionsSinceHold = false;
  if (TS_Recorder) TS_Recorder->setButtonsEnabled(!hold);
  m_session->setRecorderShown(hold ? false : recorderShown());
}

void TFMain::releaseRoutingWhenDone() {
  if (m_routingHeld && (m_versionsSinceHold || !m_session->awaitingReply())) {
    holdGenericRouting(false);
    probeWhenIdle();
  }
}

// File > Open and File > Save act for the page that is shown.
void TFMain::MI_OeffnenClick() {
  if (auto* t = dynamic_cast<FileMenuTarget*>(PC_main->currentWidget())) t->fileOpen();
}

void TFMain::MI_SpeichernClick() {
  if (auto* t = dynamic_cast<FileMenuTarget*>(PC_main->currentWidget())) t->fileSave();
}

void TFMain::MI_WLANClick() {
  findConnection(*m_session);
  showConnectHint();
}

void TFMain::B_SyncClick() { runStatusProbe(*m_session, *TS_Download); }

void TFMain::Timer3Timer() {
  m_session->probeDelay().stop();
  m_session->processPendingEvents();
  if (!m_session->wlan() || Closing) return;
  // A reconnection during an operation: the probe's request would cut into the operation's exchange.
  if (operationRunning()) {
    m_probeDue = true;
    return;
  }
  const bool fromRecorder = recorderShown();
  if (fromRecorder) holdGenericRouting(true);
  B_SyncClick();
  if (fromRecorder) releaseRoutingWhenDone();
}

void TFMain::activityChanged(Activity activity, bool running) {
  if (running) {
    m_running.append(activity);
  } else {
    m_running.removeOne(activity);
    probeWhenIdle();
  }
}

QString TFMain::closeQuestion() const {
  if (m_running.isEmpty()) return {};
  QStringList names;
  bool risky = false;
  for (Activity a : m_running) {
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

bool TFMain::mayStopRunning() {
  if (m_running.isEmpty() || m_closeAgreed) return true;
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
  m_prompter->ask(closeQuestion(), [this, asking, window = QPointer<TFMain>(this)](bool yes) {
    if (asking->inCall) {
      asking->answered = true;
      asking->yes = yes;
      return;
    }
    if (!window) return;
    m_askingToClose = false;
    if (!yes || Closing) return;
    m_closeAgreed = true;
    close();
  });
  asking->inCall = false;
  if (!asking->answered) return false;
  m_askingToClose = false;
  return asking->yes;
}

void TFMain::MI_BeendenClick() {
  // While an operation runs the question names it, in place of the plain one.
  if (!m_running.isEmpty()) {
    if (!mayStopRunning()) return;
    m_closeAgreed = true;
    close();
    return;
  }
  if (m_prompter->confirm(tr("Close application?"))) close();
}

void TFMain::MI_InfoClick() { DLG_Info->exec(); }

void TFMain::closeEvent(QCloseEvent* event) {
  // FormCloseQuery: stop the link, let any running operation return, leave the Recorder page. Closing
  // stops a running operation, so that is asked first.
  if (!Closing && !mayStopRunning()) {
    event->ignore();
    return;
  }
  saveSettings();
  Closing = true;
  m_link->beginClose();
  m_ownPrompter->setSilent(true);
  m_session->abortWaits();
  if (recorderShown()) PC_main->setCurrentWidget(TS_Download);
  event->accept();
}

}  // namespace vkt
