#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTabBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "app/filedialogs.h"
#include "common/settings.h"
#include "window_fixture.h"

using namespace vkttest;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The open dialog offers the file chosen before only where it is of the kind asked for now; otherwise it opens
// in that file's folder with no name filled in.
TEST(OpenDialog, OffersTheEarlierFileOnlyWhereItIsOfTheKindAskedFor) {
  const struct {
    const char* earlier;
    const char* ext;
    const char* offered;
  } cases[] = {
      {"/d/VKTSW_0912.KWF", "*.Bin", ""},
      {"/d/VKTSW_0912.KWF", "*.Kwf", "/d/VKTSW_0912.KWF"},
      {"/d/LANDRV03.BIN", "*.Bin", "/d/LANDRV03.BIN"},
      {"/d/LANDRV03.BIN", "*.Mem", ""},
      {"/d/noext", "*.Bin", ""},
      {"", "*.KWF", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.earlier) + " " + c.ext);
    vkt::OpenDialog d;
    if (*c.earlier) {
      d.setChooser([&](const vkt::OpenDialog&) { return QString::fromLatin1(c.earlier); });
      ASSERT_TRUE(d.execute(nullptr));
    }
    d.setDefaultExt(QString::fromLatin1(c.ext));
    EXPECT_EQ(d.preselectedFile(), QString::fromLatin1(c.offered));
    if (*c.earlier) {
      EXPECT_EQ(d.folder(), QFileInfo(QString::fromLatin1(c.earlier)).absolutePath());
    }
  }
}

// Browse beside the update's File field is File > Open of that page: after a software image, the firmware's dialog
// names no file. While the update runs its bar and counters are not drawn disabled; the choices, the other pages
// and the page tabs are off, and all come back afterwards.
TEST(UpdatePage, BrowseChoosesTheFileAndTheBarIsLiveWhileTheUpdateRuns) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  vkt::UpdatePage& page = *child<vkt::UpdatePage>(&w, "updatePage");
  auto* tabs = child<QTabWidget>(&w, "pageTabs");
  QTemporaryDir dir;
  auto write = [&](const QString& name, int size) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, '\x5a'));
    return f.fileName();
  };
  const QString kwf = write(QStringLiteral("VKTSW_0912.KWF"), 3000);
  const QString bin = write(QStringLiteral("tqmhbx.bin"), 2000);
  QString next;
  QStringList offered;
  w.openDialog().setChooser([&](const vkt::OpenDialog& d) {
    offered << d.preselectedFile();
    return next;
  });

  child<QRadioButton>(&page, "pocketRadio")->click();
  next = kwf;
  child<QPushButton>(&page, "browseButton")->click();
  ASSERT_EQ(child<QListWidget>(&page, "applicationList")->count(), 1);
  EXPECT_EQ(child<QListWidget>(&page, "applicationList")->item(0)->text(), QStringLiteral("VKTSW_0912.KWF"));
  child<QRadioButton>(&page, "tqmRadio")->click();
  next = bin;
  child<QAction>(&w, "openAction")->trigger();
  EXPECT_EQ(offered, (QStringList{QString(), QString()}));
  EXPECT_EQ(w.openDialog().folder(), QFileInfo(kwf).absolutePath());
  EXPECT_EQ(child<QListWidget>(&page, "applicationList")->item(0)->text(), QStringLiteral("tqmhbx.bin"));

  bool sawRunning = false;
  const QMetaObject::Connection watch = QObject::connect(&w.session(), &vkt::Session::stateChanged, &w, [&] {
    if (!w.session().awaitingReply() || child<QPushButton>(&page, "startButton")->isEnabled()) return;
    sawRunning = true;
    EXPECT_TRUE(child<QProgressBar>(&page, "sentProgress")->isEnabled() &&
                child<QLabel>(&page, "bytesLabel")->isEnabled() && child<QLabel>(&page, "sendLabel")->isEnabled());
    for (QWidget* off : std::initializer_list<QWidget*>{
             child<QPushButton>(&page, "browseButton"), child<QRadioButton>(&page, "pocketRadio"),
             child<QRadioButton>(&page, "lanRadio"), child<QRadioButton>(&page, "tqmRadio"),
             child<QListWidget>(&page, "applicationList"), child<QPushButton>(&page, "syncButton"), tabs->tabBar(),
             child<QWidget>(&w, "displayPage"), child<QWidget>(&w, "recorderPage")})
      EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
  });
  e.prompter.shown.clear();
  child<QPushButton>(&page, "startButton")->click();
  QObject::disconnect(watch);
  EXPECT_EQ(e.prompter.shown, QStringList{QStringLiteral("File transfer finished successfully!")});
  EXPECT_TRUE(sawRunning);
  for (QWidget* on : std::initializer_list<QWidget*>{
           child<QPushButton>(&page, "browseButton"), child<QRadioButton>(&page, "tqmRadio"),
           child<QListWidget>(&page, "applicationList"), child<QPushButton>(&page, "startButton"), tabs->tabBar(),
           child<QWidget>(&w, "displayPage"), child<QWidget>(&w, "recorderPage")})
    EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
}

// The strip names the address it tried; an IPv6 address in brackets.
TEST(WindowUse, TheNoReceiverStripNamesTheAddressTried) {
  vkt::LinkSettings s;
  s.host = QStringLiteral("::1");
  s.port = 4711;
  EXPECT_EQ(vkt::receiverAddressText(s), QStringLiteral("[::1]:4711"));
  s.host = QStringLiteral("127.0.0.1");
  EXPECT_EQ(vkt::receiverAddressText(s), QStringLiteral("127.0.0.1:4711"));

  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost, 0);
  const quint16 port = closed.serverPort();
  closed.close();
  ScriptedPrompter prompter;
  vkt::MainWindow w(vkt::loopbackSettings(port), &prompter);
  w.show();
  ASSERT_TRUE(spinUntil([&] { return !child<QLabel>(&w, "connectHint")->isHidden(); }));
  EXPECT_TRUE(child<QLabel>(&w, "connectHint")->text().contains(QStringLiteral("127.0.0.1:%1").arg(port)))
      << child<QLabel>(&w, "connectHint")->text().toStdString();
}

namespace {

// The Display Copy page of an emulated window, shown in an active window so that keys reach it.
struct DisplayCopy {
  EmulatedWindow e;
  vkt::MainWindow& w = *e.window;
  vkt::DisplayPage& page = *child<vkt::DisplayPage>(&w, "displayPage");
  DisplayCopy() {
    child<QTabWidget>(&w, "pageTabs")->setCurrentWidget(&page);
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
  }
  QList<QRadioButton*> ticked() const {
    QList<QRadioButton*> out;
    for (QRadioButton* b : {child<QRadioButton>(&page, "gvgaRadio"), child<QRadioButton>(&page, "gwvgaRadio"),
                            child<QRadioButton>(&page, "dvgaRadio"), child<QRadioButton>(&page, "dwvgaRadio")})
      if (b->isChecked()) out << b;
    return out;
  }
  // Where Tab goes from the height field: into the presets.
  QWidget* tabFromHeight() {
    child<QSpinBox>(&page, "heightField")->setFocus();
    QTest::keyClick(child<QSpinBox>(&page, "heightField"), Qt::Key_Tab);
    return QApplication::focusWidget();
  }
};

}  // namespace

// Tab enters the presets at the ticked one; a typed area other than the preset's ticks none (the preset's width
// limit stays), and typing the preset's area back ticks it again.
TEST(DisplayPage, PresetsTakeTabAtTheTickedOneAndATypedAreaUnticksThem) {
  DisplayCopy d;
  ASSERT_TRUE(d.e.probed);
  vkt::DisplayPage& page = d.page;
  ASSERT_TRUE(page.isActiveWindow());
  EXPECT_EQ(d.ticked(), QList<QRadioButton*>{child<QRadioButton>(&page, "gwvgaRadio")});
  EXPECT_EQ(d.tabFromHeight(), child<QRadioButton>(&page, "gwvgaRadio"));
  QTest::keyClick(child<QRadioButton>(&page, "gwvgaRadio"), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), child<vkt::ColourSwatch>(&page, "frameSwatch"));

  const struct {
    QRadioButton* preset;
    QSpinBox* field;
    int typed;
    int shown;  // after the clamps
  } cases[] = {
      {child<QRadioButton>(&page, "gwvgaRadio"), child<QSpinBox>(&page, "widthField"), 700, 700},
      {child<QRadioButton>(&page, "dvgaRadio"), child<QSpinBox>(&page, "heightField"), 300, 300},
      {child<QRadioButton>(&page, "gvgaRadio"), child<QSpinBox>(&page, "xField"), 100,
       0},  // the full width leaves X no room: the area stays the preset's
      {child<QRadioButton>(&page, "dwvgaRadio"), child<QSpinBox>(&page, "xField"), 200, 152},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset->objectName().toStdString() + " " + c.field->objectName().toStdString());
    QTest::mouseClick(c.preset, Qt::LeftButton);
    EXPECT_EQ(d.ticked(), QList<QRadioButton*>{c.preset});
    EXPECT_EQ(d.tabFromHeight(), c.preset);
    const vkt::ScanArea preset = page.areaFields().area();
    c.field->setValue(c.typed);
    EXPECT_EQ(c.field->value(), c.shown);
    const bool custom = !(page.areaFields().area() == preset);
    EXPECT_EQ(d.ticked(), custom ? QList<QRadioButton*>{} : QList<QRadioButton*>{c.preset});
    // Unticked, the presets still take Tab at the one whose limits hold.
    EXPECT_EQ(d.tabFromHeight(), c.preset);
  }
  // The VGA limit holds while no preset is ticked; the preset's area typed back ticks it.
  QTest::mouseClick(child<QRadioButton>(&page, "dvgaRadio"), Qt::LeftButton);
  child<QSpinBox>(&page, "widthField")->setValue(700);
  EXPECT_EQ(child<QSpinBox>(&page, "widthField")->value(), 640);
  EXPECT_TRUE(d.ticked().isEmpty());
  child<QSpinBox>(&page, "widthField")->setValue(520);
  EXPECT_EQ(d.ticked(), QList<QRadioButton*>{child<QRadioButton>(&page, "dvgaRadio")});
}

// The frame colour's swatch takes the keyboard focus and opens the colour dialog with Space, Enter and Return.
// "To Clipboard" says that it copied, until the picture changes.
TEST(DisplayPage, TheSwatchWorksByKeyboardAndTheClipboardCopySaysSo) {
  DisplayCopy d;
  ASSERT_TRUE(d.e.probed);
  vkt::DisplayPage& page = d.page;
  int asked = 0;
  page.setColourChooser([&](const QColor&) -> std::optional<QColor> {
    ++asked;
    return QColor(asked % 2 ? Qt::blue : Qt::green);
  });
  EXPECT_TRUE(child<vkt::ColourSwatch>(&page, "frameSwatch")->focusPolicy() & Qt::TabFocus);
  child<vkt::ColourSwatch>(&page, "frameSwatch")->setFocus();
  ASSERT_TRUE(child<vkt::ColourSwatch>(&page, "frameSwatch")->hasFocus());
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
    QTest::keyClick(child<vkt::ColourSwatch>(&page, "frameSwatch"), key);
  QTest::keyClick(child<vkt::ColourSwatch>(&page, "frameSwatch"), Qt::Key_A);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(child<vkt::ColourSwatch>(&page, "frameSwatch")->colour(), QColor(Qt::blue));
  EXPECT_EQ(d.w.displayImage().image().pixelColor(400, 200), QColor(Qt::blue));

  EXPECT_FALSE(child<QLabel>(&page, "clipboardNote")->isVisible());
  QTest::mouseClick(child<QPushButton>(&page, "clipboardButton"), Qt::LeftButton);
  EXPECT_TRUE(child<QLabel>(&page, "clipboardNote")->isVisible());
  EXPECT_EQ(child<QLabel>(&page, "clipboardNote")->text(), QStringLiteral("Picture copied to the clipboard."));
  QTest::mouseClick(child<QPushButton>(&page, "scanButton"), Qt::LeftButton);  // returns when the scan has ended
  EXPECT_FALSE(child<QLabel>(&page, "clipboardNote")->isVisible());
  QGuiApplication::clipboard()->clear();
}

// A screen recording shows no compression rate (it has none), nor does a recording of raw words; once a copy has
// shown a row to hold raw words, its decode box is unticked and off (the .HEX file is the same either way), and
// the other rows get the box as it was left.
TEST(RecorderPage, NoRateWithoutOneAndARawRowSaysItIsSavedAsHex) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  vkt::RecorderPage& page = *child<vkt::RecorderPage>(&w, "recorderPage");
  child<QTabWidget>(&w, "pageTabs")->setCurrentWidget(&page);
  QTemporaryDir dir;
  page.setTargetFolder(dir.path());
  child<QPushButton>(&page, "loadListButton")->click();
  const int screenRow = 12, rawRow = 14;
  ASSERT_GT(child<QTableWidget>(&page, "recordingTable")->rowCount(), rawRow);
  ASSERT_TRUE(child<QTableWidget>(&page, "recordingTable")->item(rawRow, 0)->text().contains(QStringLiteral(" R ")));

  // An audio copy first: its rate must not stay for the next copy.
  child<QTableWidget>(&page, "recordingTable")->setCurrentCell(1, 0);
  child<QPushButton>(&page, "copyButton")->click();
  ASSERT_EQ(e.prompter.shown.last(), QStringLiteral("File loaded successfully!"));
  EXPECT_TRUE(child<QLabel>(&page, "compressionLabel")->text().contains(QRegularExpression(QStringLiteral("\\d"))));

  child<QTableWidget>(&page, "recordingTable")->setCurrentCell(screenRow, 0);
  child<QPushButton>(&page, "copyButton")->click();
  ASSERT_EQ(e.prompter.shown.last(), QStringLiteral("File transfered to Display Copy!"));
  EXPECT_EQ(child<QLabel>(&page, "compressionLabel")->text(), QStringLiteral("Compression Rate:"));

  child<QTableWidget>(&page, "recordingTable")->setCurrentCell(rawRow, 0);
  EXPECT_TRUE(child<QCheckBox>(&page, "decodeCheck")->isChecked() &&
              child<QCheckBox>(&page, "decodeCheck")->isEnabled());  // nothing known of it yet
  child<QPushButton>(&page, "copyButton")->click();
  ASSERT_EQ(e.prompter.shown.last(), QStringLiteral("File loaded successfully!"));
  const QString hex = page.recorder().lastTarget();
  EXPECT_TRUE(hex.endsWith(QStringLiteral(".HEX"))) << hex.toStdString();
  EXPECT_EQ(child<QLabel>(&page, "compressionLabel")->text(), QStringLiteral("Compression Rate:"));
  EXPECT_FALSE(child<QCheckBox>(&page, "decodeCheck")->isChecked() ||
               child<QCheckBox>(&page, "decodeCheck")->isEnabled());
  EXPECT_FALSE(child<QCheckBox>(&page, "decodeCheck")->toolTip().isEmpty());
  EXPECT_FALSE(child<QCheckBox>(&page, "swapCheck")->isEnabled() || child<QCheckBox>(&page, "sigmfCheck")->isEnabled());

  child<QTableWidget>(&page, "recordingTable")->setCurrentCell(0, 0);
  EXPECT_TRUE(child<QCheckBox>(&page, "decodeCheck")->isChecked() &&
              child<QCheckBox>(&page, "decodeCheck")->isEnabled() && child<QCheckBox>(&page, "swapCheck")->isEnabled());
  EXPECT_TRUE(child<QCheckBox>(&page, "decodeCheck")->toolTip().isEmpty());
  // The person's choice comes back as it was, unticked too.
  QTest::mouseClick(child<QCheckBox>(&page, "decodeCheck"), Qt::LeftButton, {},
                    QPoint(5, child<QCheckBox>(&page, "decodeCheck")->height() / 2));
  ASSERT_FALSE(child<QCheckBox>(&page, "decodeCheck")->isChecked());
  child<QTableWidget>(&page, "recordingTable")->setCurrentCell(rawRow, 0);
  EXPECT_FALSE(child<QCheckBox>(&page, "decodeCheck")->isChecked() ||
               child<QCheckBox>(&page, "decodeCheck")->isEnabled());
  child<QTableWidget>(&page, "recordingTable")->setCurrentCell(2, 0);
  EXPECT_FALSE(child<QCheckBox>(&page, "decodeCheck")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(&page, "decodeCheck")->isEnabled());

  // The raw row copied again: the same file, asked about once.
  QFile f(hex);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray first = f.readAll();
  f.close();
  child<QTableWidget>(&page, "recordingTable")->setCurrentCell(rawRow, 0);
  e.prompter.asked.clear();
  e.prompter.answers = {true};
  child<QPushButton>(&page, "copyButton")->click();
  EXPECT_EQ(e.prompter.shown.last(), QStringLiteral("File loaded successfully!"));
  EXPECT_EQ(e.prompter.asked.size(), 1);
  EXPECT_EQ(page.recorder().lastTarget(), hex);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), first);
  EXPECT_FALSE(child<QCheckBox>(&page, "decodeCheck")->isChecked() ||
               child<QCheckBox>(&page, "decodeCheck")->isEnabled());
}
