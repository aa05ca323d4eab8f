#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/history.h"
#include "memory_sim.h"
#include "test_files.h"
#include "window_fixture.h"

using namespace vkttest;
using vkt::slotcol::kDigit;
using vkt::slotcol::kFrequency;
using vkt::slotcol::kName;

namespace {

// A main window connected to an emulator, with the hidden memory page reachable for the test.
struct Window : EmulatedWindow {
  vkt::MemoryPage& page() { return *child<vkt::MemoryPage>(window.get(), "memoryPage"); }
  template <class T>
  T* widget(const char* name) {
    return child<T>(&page(), name);
  }
  QTableWidget* grid() { return widget<QTableWidget>("slotTable"); }
  QString slotFile() { return widget<QListWidget>("slotFileList")->item(0)->text(); }
  QString byteCount() { return widget<QLabel>("slotBytesLabel")->text(); }
  // The grid cell's text: col across, row down.
  QString cellText(int col, int row) {
    const QTableWidgetItem* item = grid()->item(row, col);
    return item ? item->text() : QString();
  }
  void click(const char* button) { widget<QPushButton>(button)->click(); }
  const vkt::HistoryModel& history() {
    return *qobject_cast<const vkt::HistoryModel*>(child<QTableView>(window.get(), "historyTable")->model());
  }
  const vkt::HistoryEntry& lastEntry() { return history().entry(history().rowCount() - 1); }
  void trigger(const char* action) { child<QAction>(window.get(), action)->trigger(); }
  void showMemoryPage() {
    auto* tabs = child<QTabWidget>(window.get(), "pageTabs");
    tabs->setTabVisible(tabs->indexOf(&page()), true);
    tabs->setCurrentWidget(&page());
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  QLineEdit* currentEditor() {
    auto* grid = this->grid();
    return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
  }
  // Opens the cell editor at (row, col) and types text as a user would.
  void type(int row, int col, const QString& text) {
    auto* grid = this->grid();
    grid->setFocus();
    grid->setCurrentCell(row, col);
    grid->editItem(grid->item(row, col));
    auto* editor = currentEditor();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
  }
};

TEST(MemoryPage, LayoutAndStartState) {
  Window win;
  auto& p = win.page();
  auto* tabs = child<QTabWidget>(win.window.get(), "pageTabs");
  EXPECT_EQ(tabs->isTabVisible(tabs->indexOf(&p)), false);
  auto* slotTable = win.grid();
  EXPECT_EQ(slotTable->rowCount(), 64);
  EXPECT_EQ(slotTable->columnCount(), 12);
  EXPECT_EQ(slotTable->columnWidth(1), 152);
  EXPECT_EQ(slotTable->columnWidth(11), 41);
  EXPECT_EQ(win.slotFile(), "keine");
  EXPECT_EQ(win.byteCount(), "0");
  EXPECT_FALSE(win.widget<QPushButton>("writeButton")->isEnabled());
  EXPECT_TRUE(win.widget<QPushButton>("readButton")->isEnabled());
  EXPECT_FALSE(slotTable->item(3, kFrequency)->flags() & Qt::ItemIsEditable) << "no typing into column 2";
  EXPECT_TRUE(slotTable->item(3, kName)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(slotTable->item(0, kName)->flags() & Qt::ItemIsEditable);
}

TEST(MemoryPage, ReadFromTheReceiverThenFileSaveAndOpenOnTheRecorderPage) {
  QTemporaryDir dir;
  const QString file = dir.filePath("slots.Mem");
  QStringList grid;
  {
    Window win;
    auto& p = win.page();
    win.click("readButton");
    EXPECT_EQ(win.byteCount(), "16128  OK!");
    EXPECT_EQ(win.slotFile(), "Read from VKT33!");
    EXPECT_TRUE(win.widget<QPushButton>("writeButton")->isEnabled());
    EXPECT_EQ(win.cellText(kName, 2), "Wetterdienst");
    for (int r = 1; r <= 63; ++r)
      for (int c = 1; c < 12; ++c) grid << win.cellText(c, r);

    // File > Save does nothing on the Update Software page, saves the slots on the Recorder page.
    int asked = 0;
    p.setSaveFileChooser([&] {
      ++asked;
      return file;
    });
    win.trigger("saveAction");
    EXPECT_EQ(asked, 0);
    showPage(*win.window, "recorderPage");
    win.trigger("saveAction");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(QFileInfo(file).size(), 16128);
    EXPECT_EQ(win.slotFile(), "slots.Mem");
  }
  Window win;
  QString filterShown;
  win.window->openDialog().setChooser([&](const vkt::OpenDialog& d) {
    filterShown = d.filter();
    return file;
  });
  showPage(*win.window, "recorderPage");
  win.trigger("openAction");
  EXPECT_EQ(filterShown, "Memory file *.Mem|*.Mem");
  EXPECT_EQ(win.window->openDialog().defaultExt(), "*.Mem") << "the settings stay for the next use";
  EXPECT_TRUE(win.widget<QPushButton>("writeButton")->isEnabled());
  EXPECT_EQ(win.slotFile(), "slots.Mem");
  QStringList reopened;
  for (int r = 1; r <= 63; ++r)
    for (int c = 1; c < 12; ++c) reopened << win.cellText(c, r);
  EXPECT_EQ(reopened, grid);
  EXPECT_TRUE(win.prompter.shown.isEmpty()) << win.prompter.shown.join('|').toStdString();
}

// File > Save on the Recorder page before any slot was read or opened (the slots can be read only on a
// hidden page): it says why nothing is saved, asks for no file, and a good file stays as it was.
TEST(MemoryPage, FileSaveWithNoSlotsRefusesAndKeepsTheFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("good.Mem");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(vktsim::demoSlotImages());
  }
  Window win;
  auto& p = win.page();
  int asked = 0;
  p.setSaveFileChooser([&] {
    ++asked;
    return file;
  });
  showPage(*win.window, "recorderPage");
  win.trigger("saveAction");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(win.prompter.shown, QStringList{vkt::noSlotsToSaveText()});
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), vktsim::demoSlotImages());
  EXPECT_EQ(win.slotFile(), "keine");
}

TEST(MemoryPage, TypedNameAndDigitGoIntoTheSlotBuffer) {
  Window win;
  auto& p = win.page();
  win.click("readButton");
  win.showMemoryPage();

  win.type(3, kName, "Antenna");
  win.grid()->setCurrentCell(3, kFrequency);
  EXPECT_EQ(win.cellText(kName, 3), "Antenna          ");
  EXPECT_EQ(p.slotBuffer().data().mid(530, 17), QByteArray("Antenna          "));

  win.type(1, kDigit, "7");
  win.widget<QPushButton>("readButton")->setFocus();  // leaving the grid
  QCoreApplication::processEvents();
  EXPECT_EQ(std::uint8_t(p.slotBuffer().data()[1]), 0xC7);

  const char before = p.slotBuffer().data()[257];
  win.type(2, kDigit, "x");
  EXPECT_EQ(win.currentEditor()->text(), QString()) << "a letter empties the cell";
  win.grid()->setCurrentCell(2, kName);
  EXPECT_EQ(p.slotBuffer().data()[257], before);

  win.type(4, kName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(win.currentEditor()->text(), "ABCDEFGHIJKLMNOPQ");
}

TEST(MemoryPage, ClearAsksAndLeavesTheGrid) {
  Window win;
  win.click("readButton");
  win.prompter.answers = {false, true};
  win.click("clearButton");
  auto count = [&] {
    QList<QByteArray> all;
    win.sim.withDevice([&](vktsim::SimDevice& d) { all = d.commands(); });
    return std::count_if(all.begin(), all.end(), [](const QByteArray& c) { return c[0] == 0x11; });
  };
  EXPECT_EQ(count(), 0);
  const int entries = win.history().rowCount();  // the read's
  EXPECT_EQ(win.lastEntry().what, "Slots read from the receiver");
  EXPECT_EQ(win.lastEntry().result.message, "63 of 63 slots.");
  win.click("clearButton");
  EXPECT_EQ(count(), 63);
  ASSERT_EQ(win.history().rowCount(), entries + 1) << "the clear answered No is not in the History";
  EXPECT_EQ(win.lastEntry().what, "Slots cleared on the receiver");
  EXPECT_TRUE(win.lastEntry().result.ok());
  EXPECT_EQ(win.cellText(kName, 1), "Radio Nord");
  EXPECT_EQ(win.byteCount(), "16128  OK!");
}

// Before the receiver's slots are written over or cleared they are read into a backup file in the slot files'
// folder, and the page says where; when that read fails, nothing is written.
TEST(MemoryPage, WriteAndClearKeepABackupFirst) {
  Window win;
  QTemporaryDir folder;
  win.page().setSlotFolder(folder.path());
  win.click("readButton");
  QByteArray before;
  win.sim.withDevice([&](vktsim::SimDevice& d) { before = d.memory.images; });
  win.prompter.shown.clear();
  win.click("writeButton");
  QStringList backups = QDir(folder.path()).entryList({QStringLiteral("slots-backup-*.Mem")}, QDir::Files);
  ASSERT_EQ(backups.size(), 1);
  EXPECT_EQ(readFile(QDir(folder.path()).filePath(backups.first())).left(before.size()), before);
  ASSERT_FALSE(win.prompter.shown.isEmpty());
  EXPECT_TRUE(win.prompter.shown.last().contains(backups.first()))
      << win.prompter.shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(win.lastEntry().what, "Slots written to the receiver");
  EXPECT_TRUE(win.lastEntry().result.ok());
  EXPECT_EQ(win.lastEntry().file, QDir(folder.path()).filePath(backups.first())) << "the backup, to open its folder";

  // A backup that cannot be read: nothing is cleared. (The silent slots' time-outs pass quickly.)
  ScopedTimeScale fast(kTimeoutScale);
  for (const QString& f : QDir(folder.path()).entryList(QDir::Files)) QFile::remove(QDir(folder.path()).filePath(f));
  win.sim.withDevice([](vktsim::SimDevice& d) { d.memory.silentFrom = 1; });
  win.sim.clearReceived();
  win.prompter.answers = {true};
  win.click("clearButton");
  const QList<QByteArray> sent = win.sim.commands();
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const QByteArray& c) { return c[0] == 0x11; }), 0);
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(win.lastEntry().what, "Slots cleared on the receiver");
  EXPECT_FALSE(win.lastEntry().result.ok());
  EXPECT_TRUE(win.lastEntry().file.isEmpty());
}

}  // namespace

// The dialogs remember a folder only once a file was saved or opened in it: a save onto a pipe (refused, the
// pipe left as it was) or into a folder that takes no file, and an open of a file that is no slot file, leave
// them where the last good one was. (A folder like /proc, once remembered, blocked the next dialog.)
TEST(MemoryPage, OnlyAGoodSaveOrOpenMovesTheDialogsFolder) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("good"));
  QDir(dir.path()).mkpath(QStringLiteral("bad"));
  const QString good = dir.filePath(QStringLiteral("good/all.Mem"));
  vkttest::writeFile(good, vktsim::demoSlotImages());
  vkttest::writeFile(dir.filePath(QStringLiteral("bad/over.Mem")), QByteArray(16129, '\x01'));
  const QString pipe = dir.filePath(QStringLiteral("bad/pipe.Mem"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString goodFolder = QFileInfo(good).absolutePath();

  Window win;
  auto& p = win.page();
  showPage(*win.window, "recorderPage");
  QString next = good;
  win.window->openDialog().setChooser([&](const vkt::OpenDialog&) { return next; });
  win.trigger("openAction");
  ASSERT_EQ(win.window->openDialog().folder(), goodFolder);
  p.setSlotFolder(goodFolder);

  for (const QString& target : {pipe, dir.filePath(QStringLiteral("bad/none/x.Mem"))}) {
    SCOPED_TRACE(target.toStdString());
    win.prompter.shown.clear();
    p.setSaveFileChooser([&] { return target; });
    win.trigger("saveAction");
    ASSERT_EQ(win.prompter.shown.size(), 1);
    if (target == pipe) {
      EXPECT_TRUE(win.prompter.shown.first().contains(QLatin1String("not a regular file")));
    }
    EXPECT_EQ(p.slotFolder(), goodFolder);
  }
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";

  win.prompter.shown.clear();
  next = dir.filePath(QStringLiteral("bad/over.Mem"));
  win.trigger("openAction");
  EXPECT_TRUE(win.prompter.shown.value(0).contains(QLatin1String("no memory-slot file")))
      << win.prompter.shown.join('|').toStdString();
  EXPECT_EQ(win.window->openDialog().folder(), goodFolder);
  EXPECT_EQ(win.window->openDialog().fileName(), QFileInfo(good).absoluteFilePath());
}
