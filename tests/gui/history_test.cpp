/*
 * Tests the history list and its pane, the status note, file drops, the spectrogram label and the
 * progress note one at a time, with no main window or receiver behind them. What would reach
 * outside or depend on real time is handed in by the test: openers that only record what they are
 * given, and a clock read from a local variable. Tests that check formatted numbers switch the
 * default locale to C and set the system's again at the end, because that default is shared by the
 * whole process.
 */
#include <gtest/gtest.h>

#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include "app/filedrop.h"
#include "app/history.h"
#include "app/historypane.h"
#include "app/progressnote.h"
#include "app/spectrogramlabel.h"

using vkt::HistoryEntry;
using vkt::HistoryModel;

namespace {

// The start time is fixed and the duration defaults to 420 ms, so the expected cells can be
// written out as constants.
HistoryEntry entry(const QString& what, const vkt::Result& r, const QString& file = {}, qint64 ms = 420) {
  return {QDateTime(QDate(2026, 5, 4), QTime(13, 7, 9)), ms, what, r, file};
}

}  // namespace

TEST(HistoryModel, ListsStartDurationWhatResultAndFile) {
  QLocale::setDefault(QLocale::c());
  HistoryModel model;
  model.add(entry("A display scan", vkt::Result::success("All data received!")));
  model.add(entry("Bitmap saved", vkt::Result::success(), "/tmp/pictures/screen.BMP", 125000));
  model.add(entry("A recording copy (Copy File)", {vkt::Outcome::Timeout, "Timeout: Device doesn't respond!"}));
  ASSERT_EQ(model.rowCount(), 3);
  auto cell = [&](int row, int col, int role = Qt::DisplayRole) { return model.index(row, col).data(role); };
  EXPECT_EQ(cell(0, HistoryModel::Start).toString(), QStringLiteral("13:07:09"));
  EXPECT_EQ(cell(0, HistoryModel::Duration).toString(), QStringLiteral("0.4 s"));
  // 125000 ms are 125 s, that is 2 min and 5 s, with the seconds padded to two digits.
  EXPECT_EQ(cell(1, HistoryModel::Duration).toString(), QStringLiteral("2 min 05 s"));
  EXPECT_EQ(cell(0, HistoryModel::ResultText).toString(), QStringLiteral("All data received!"));
  // The cell shows the bare file name; the folder is found under a role of its own, empty for an
  // entry without a file.
  EXPECT_EQ(cell(1, HistoryModel::File).toString(), QStringLiteral("screen.BMP"));
  EXPECT_EQ(cell(1, HistoryModel::File, HistoryModel::FolderRole).toString(), QStringLiteral("/tmp/pictures"));
  EXPECT_TRUE(cell(0, HistoryModel::File, HistoryModel::FolderRole).toString().isEmpty());
  EXPECT_FALSE(cell(2, HistoryModel::ResultText, HistoryModel::OkRole).toBool());
  EXPECT_TRUE(cell(2, HistoryModel::ResultText, Qt::ForegroundRole).isValid()) << "a failure stands out";
  // An invalid value leaves the text in the view's normal colour.
  EXPECT_FALSE(cell(0, HistoryModel::ResultText, Qt::ForegroundRole).isValid());
  QLocale::setDefault(QLocale::system());
}

TEST(HistoryModel, KeepsTheNewestEntriesOnly) {
  HistoryModel model;
  for (int i = 0; i < HistoryModel::kMaxEntries + 20; ++i) model.add(entry(QString::number(i), vkt::Result::success()));
  EXPECT_EQ(model.rowCount(), HistoryModel::kMaxEntries);
  // Entries numbered 0 to kMaxEntries + 19 were added, so the 20 oldest, 0 to 19, have gone. Row 0
  // is the oldest one kept and the last row the newest.
  EXPECT_EQ(model.entry(0).what, QStringLiteral("20"));
  EXPECT_EQ(model.entry(model.rowCount() - 1).what, QString::number(HistoryModel::kMaxEntries + 19));
}

// A click on a file opens its folder, through the opener the test puts in (nothing is opened for real); a click
// on an entry without a file opens nothing.
TEST(HistoryPane, ClickOnAFileOpensItsFolder) {
  HistoryModel model;
  vkt::HistoryPane pane(model);
  QStringList opened;
  pane.openFolder = [&](const QString& folder) { opened << folder; };
  model.add(entry("A display scan", vkt::Result::success("All data received!")));
  model.add(entry("Bitmap saved", vkt::Result::success(), "/tmp/pictures/screen.BMP"));
  pane.resize(700, 200);
  pane.show();
  // The cells' rectangles are used for the clicks below, so the table has to be on screen and laid
  // out first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  QTableView* table = pane.table();
  auto click = [&](int row, int col) {
    // visualRect answers in the viewport's coordinates, which is why the click goes to the
    // viewport and not to the table.
    const QRect r = table->visualRect(model.index(row, col));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, r.center());
  };
  // Two clicks that must open nothing: the File cell of an entry without a file, then another cell
  // of the entry that has one.
  click(0, HistoryModel::File);
  click(1, HistoryModel::ResultText);
  EXPECT_TRUE(opened.isEmpty()) << "a click elsewhere than on the file selects the row";
  click(1, HistoryModel::File);
  EXPECT_EQ(opened, QStringList{QStringLiteral("/tmp/pictures")});
}

TEST(StatusNote, ShowsTheLastResultForAWhile) {
  vkt::StatusNote note;
  // A success without a message leaves just the title; the timeout below adds its message after a
  // colon.
  note.showResult(QStringLiteral("Bitmap saved"), vkt::Result::success());
  EXPECT_EQ(note.text(), QStringLiteral("Bitmap saved"));
  EXPECT_TRUE(note.timing());
  note.showResult(QStringLiteral("A display scan"), {vkt::Outcome::Timeout, QStringLiteral("Timeout!")});
  EXPECT_EQ(note.text(), QStringLiteral("A display scan: Timeout!"));
  EXPECT_TRUE(note.showsFailure()) << "a failure in its colour";
  // Called directly, so the test need not wait for the note's time to run out.
  note.expire();
  EXPECT_TRUE(note.text().isEmpty());
  EXPECT_FALSE(note.timing());
}

// Only one local file of the suffixes asked for is taken, in any case; the pointer says so while it is dragged.
TEST(FileDrop, TakesOneFileOfItsKinds) {
  QWidget target;
  QStringList dropped;
  // The events below are sent to the plain widget, and the FileDrop made on it answers them. The
  // suffixes are given in capitals, yet lan.bin has to match.
  vkt::FileDrop drop(&target, {QStringLiteral("KWF"), QStringLiteral("BIN")},
                     [&](const QString& path) { dropped << path; });
  auto mime = [](const QStringList& paths) {
    auto* m = new QMimeData;
    QList<QUrl> urls;
    // A web address must stay a remote URL: fromLocalFile would turn it into a local path and the
    // last case would test nothing.
    for (const QString& p : paths) urls << (p.startsWith(QLatin1String("http")) ? QUrl(p) : QUrl::fromLocalFile(p));
    m->setUrls(urls);
    return m;
  };
  const struct {
    QStringList paths;
    bool taken;
  } cases[] = {
      {{"/data/VKT30.KWF"}, true},
      {{"/data/lan.bin"}, true},
      {{"/data/notes.txt"}, false},
      {{"/data/VKT30.KWF", "/data/lan.bin"}, false},
      {{"http://example.invalid/VKT30.KWF"}, false},
  };
  for (const auto& c : cases) {
    // Owns what mime() allocated and outlives both events, which hold only a pointer to it.
    std::unique_ptr<QMimeData> data(mime(c.paths));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&target, &enter);
    EXPECT_EQ(enter.isAccepted(), c.taken) << c.paths.join(',').toStdString();
    // The drop is sent even where the drag was refused, which a real drag would not do, so the
    // drop has to check the files for itself.
    QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&target, &dropEvent);
  }
  EXPECT_EQ(dropped, (QStringList{"/data/VKT30.KWF", "/data/lan.bin"}));
}

// The readout under the pointer and the full-size picture on a click (opened through the test's opener).
TEST(SpectrogramLabel, ReadsOutUnderThePointerAndOpensFullSize) {
  QLocale::setDefault(QLocale::c());
  auto s = std::make_shared<vkt::Spectrogram>();
  // 8000 frames at 4000 per second make 2 s, spread over 2 rows of 4 columns. The levels are
  // stored row by row: -10 to -13 for the first, -20 to -23 for the second.
  s->sampleRate = 4000;
  s->frames = 8000;
  s->fftSize = 16;
  s->columns = 4;
  s->rows = 2;
  s->db = {-10, -11, -12, -13, -20, -21, -22, -23};
  vkt::SpectrogramLabel label(QSize(400, 200));
  QImage opened;
  label.openFullSize = [&](const QImage& picture, const QString&) { opened = picture; };
  label.resize(400, 200);
  QImage plot(400, 200, QImage::Format_RGB888);
  plot.fill(Qt::blue);
  label.setPixmap(QPixmap::fromImage(plot));
  label.setSpectrogram(s, 7055000, QStringLiteral("File5"));
  label.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
  QSignalSpy readout(&label, &vkt::SpectrogramLabel::readout);
  // x 399 of 400 falls in column 3 and y 150 of 200 in row 1, so the level is entry 1 * 4 + 3 = 7,
  // -23. The 4000 Hz around 7055000 Hz start at 7053000, and the middle of column 3 is 3.5 * 1000
  // Hz further, 7056500. Three quarters of 2 s are 1.50 s.
  QTest::mouseMove(&label, QPoint(399, 150));
  ASSERT_FALSE(readout.isEmpty());
  EXPECT_EQ(readout.last().first().toString(), QStringLiteral("7.0565 MHz  \u00b7  1.50 s  \u00b7  -23.0 dBFS"));
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_GT(opened.width(), 400) << "the picture with its axes";
  label.clearSpectrogram();
  EXPECT_TRUE(label.readoutAt(QPoint(10, 10)).isEmpty());
  QLocale::setDefault(QLocale::system());
}

// Under a bar: done of total, then the rate and the time left once known; at the end no time left.
TEST(ProgressNote, DoneOfTotalRateAndTimeLeft) {
  QLocale::setDefault(QLocale::c());
  // The note's clock in milliseconds, moved on by hand below.
  qint64 now = 0;
  vkt::ProgressNote note(nullptr, [&] { return now; });
  // 1000 steps of 256 bytes are 256000 bytes, shown as 256.0 kB: a kB here is 1000 bytes.
  note.start(1000, 256, vkt::ProgressNote::Unit::Bytes);
  EXPECT_EQ(note.text(), QStringLiteral("0 bytes of 256.0 kB"));
  for (int i = 1; i <= 10; ++i) {
    now += 100;
    note.update(i * 10);
  }
  // 100 steps in 1 s are 25.6 kB at 25.6 kB/s; the remaining 230.4 kB take 9 s at that rate.
  EXPECT_EQ(note.text(), QStringLiteral("25.6 kB of 256.0 kB  \u00b7  25.6 kB/s  \u00b7  9 s left"));
  now += 10;
  // 101 steps are 25856 bytes, which would read 25.9 kB, so an unchanged text proves that the note
  // was not redrawn.
  note.update(101);
  EXPECT_EQ(note.text(), QStringLiteral("25.6 kB of 256.0 kB  \u00b7  25.6 kB/s  \u00b7  9 s left"))
      << "not redrawn within a quarter of a second";
  now += 10;
  // Only 20 ms after the last redraw, but the final step must not be held back, or the note would
  // stop short of its total.
  note.update(1000);
  EXPECT_EQ(note.text().left(23), QStringLiteral("256.0 kB of 256.0 kB  \u00b7")) << "the end at once";
  EXPECT_FALSE(note.text().contains(QStringLiteral("left")));
  // The same note starts afresh for another operation; counted in columns, its text shows plain
  // numbers without the size of a step.
  note.start(800, 484, vkt::ProgressNote::Unit::Columns);
  EXPECT_EQ(note.text(), QStringLiteral("0 of 800 columns"));
  QLocale::setDefault(QLocale::system());
}
