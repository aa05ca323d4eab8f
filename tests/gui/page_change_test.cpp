#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "app/mainwindow.h"
#include "scripted_prompter.h"
#include "window_fixture.h"

using vkttest::child;
using vkttest::EmulatedWindow;
using vkttest::spinUntil;

namespace {

// What an operation left behind, to compare a run with a page change against one without.
struct Outcome {
  QStringList shown;
  QString versions;
  int rows = 0;
  QByteArray file;
  QImage picture;
};

enum class PageOf { Update, Display, Recorder };

QWidget* pageOf(vkt::MainWindow& w, PageOf p) {
  switch (p) {
    case PageOf::Update:
      return child<QWidget>(&w, "updatePage");
    case PageOf::Display:
      return child<QWidget>(&w, "displayPage");
    case PageOf::Recorder:
      return child<QWidget>(&w, "recorderPage");
  }
  return nullptr;
}

void click(vkt::MainWindow& w, const char* button) { child<QPushButton>(&w, button)->click(); }

struct PageChangeCase {
  const char* name;
  PageOf from;
  // Brings the window to where the operation can start (a list for a copy).
  std::function<void(vkt::MainWindow&, const QString& folder)> prepare;
  std::function<void(vkt::MainWindow&)> start;
};

const PageChangeCase kCases[] = {
    {"probe", PageOf::Update, [](vkt::MainWindow&, const QString&) {},
     [](vkt::MainWindow& w) { click(w, "syncButton"); }},
    {"list", PageOf::Recorder, [](vkt::MainWindow&, const QString&) {},
     [](vkt::MainWindow& w) { click(w, "loadListButton"); }},
    {"copy", PageOf::Recorder,
     [](vkt::MainWindow& w, const QString& folder) {
       child<vkt::RecorderPage>(&w, "recorderPage")->setTargetFolder(folder);
       click(w, "loadListButton");
       child<QTableWidget>(&w, "recordingTable")->setCurrentCell(0, 0);
     },
     [](vkt::MainWindow& w) { click(w, "copyButton"); }},
    {"scan", PageOf::Display, [](vkt::MainWindow&, const QString&) {},
     [](vkt::MainWindow& w) { click(w, "scanButton"); }},
};

// Runs one operation from its page; when `to` is given, that page is chosen at the first news of the running
// operation's exchange, and stays shown until the operation has ended.
Outcome run(const PageChangeCase& c, std::optional<PageOf> to) {
  EmulatedWindow e;
  EXPECT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  QTemporaryDir dir;
  auto* tabs = child<QTabWidget>(&w, "pageTabs");
  auto* version = child<QLineEdit>(&w, "versionEdit");
  tabs->setCurrentWidget(pageOf(w, c.from));
  c.prepare(w, dir.path());
  e.prompter.shown.clear();
  version->clear();
  int changes = 0;
  // At the first frame or other news the running operation takes: inside its exchange, whatever its speed.
  const auto look = QObject::connect(&w.session(), &vkt::Session::stateChanged, [&] {
    if (!to || changes >= 1 || !w.session().router().claimed()) return;
    tabs->setCurrentWidget(pageOf(w, *to));
    ++changes;
  });
  c.start(w);
  QObject::disconnect(look);
  if (to) {
    EXPECT_GE(changes, 1) << "the page was changed while the operation ran";
  }
  // The versions follow the probe's own exchange.
  spinUntil([&] { return !version->text().isEmpty(); }, 2000);
  Outcome o;
  o.shown = e.prompter.shown;
  o.versions = version->text();
  o.rows = child<QTableWidget>(&w, "recordingTable")->rowCount();
  const QStringList files = QDir(dir.path()).entryList(QDir::Files);
  if (!files.isEmpty()) {
    QFile f(QDir(dir.path()).filePath(files.first()));
    if (f.open(QIODevice::ReadOnly)) o.file = f.readAll();
  }
  o.picture = w.displayImage().image().copy();
  return o;
}

}  // namespace

// Choosing another page while an operation runs is only looking: the operation's records still reach it, and
// it ends exactly as it does without the change.
TEST(PageChange, EachOperationCompletesAsWithoutIt) {
  for (const PageChangeCase& c : kCases) {
    const Outcome plain = run(c, std::nullopt);
    ASSERT_FALSE(plain.shown.isEmpty() && c.from != PageOf::Update) << c.name;
    for (const PageOf to : {PageOf::Update, PageOf::Display, PageOf::Recorder}) {
      if (to == c.from) continue;
      SCOPED_TRACE(std::string(c.name) + " -> page " + std::to_string(int(to)));
      const Outcome changed = run(c, to);
      EXPECT_EQ(changed.shown.join(QLatin1Char('|')).toStdString(), plain.shown.join(QLatin1Char('|')).toStdString());
      EXPECT_EQ(changed.versions, plain.versions);
      EXPECT_EQ(changed.rows, plain.rows);
      EXPECT_EQ(changed.file.size(), plain.file.size());
      EXPECT_TRUE(changed.file == plain.file);
      EXPECT_TRUE(changed.picture == plain.picture);
    }
  }
}
