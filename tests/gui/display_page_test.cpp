/*
 * Drives the display page of a real window against the emulated receiver, in one test whose steps
 * build on one another. The presets and the frame colour come first, because the scan draws into
 * the picture they have sized and coloured. The scanned picture is then the reference for what the
 * page shows, what the clipboard gets and what is saved. The last steps make saving fail in two
 * ways and check that the folder remembered is still that of the one good save.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include "display/bmpfile.h"
#include "display_compare.h"
#include "window_fixture.h"

using namespace vkttest;

TEST(DisplayPage, ScanFromThePageGivesTheEmulatorScreenOnScreenClipboardAndFile) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vktsim::Simulator& sim = e.sim;
  ScriptedPrompter& prompter = e.prompter;
  vkt::MainWindow& w = *e.window;
  showPage(w, "displayPage");
  auto& page = *child<vkt::DisplayPage>(&w, "displayPage");
  auto* scanImage = child<QLabel>(&page, "scanImage");
  auto* xField = child<QSpinBox>(&page, "xField");
  auto* yField = child<QSpinBox>(&page, "yField");
  auto* widthField = child<QSpinBox>(&page, "widthField");
  auto* heightField = child<QSpinBox>(&page, "heightField");
  auto* gwvgaRadio = child<QRadioButton>(&page, "gwvgaRadio");
  auto* dvgaRadio = child<QRadioButton>(&page, "dvgaRadio");
  auto* frameSwatch = child<vkt::ColourSwatch>(&page, "frameSwatch");
  auto* scanButton = child<QPushButton>(&page, "scanButton");
  auto* abortButton = child<QPushButton>(&page, "abortButton");
  auto* saveAction = child<QAction>(&w, "saveAction");
  EXPECT_EQ(scanImage->size(), QSize(810, 490));
  EXPECT_FALSE(abortButton->isVisible());

  // Presets and typed values go through the clamps and size the image control.
  QTest::mouseClick(dvgaRadio, Qt::LeftButton);
  // The preset's area ends at the bottom row of the 480-row screen: 93 + 387 = 480.
  EXPECT_EQ((QList<int>{xField->value(), yField->value(), widthField->value(), heightField->value()}),
            (QList<int>{0, 93, 520, 387}));
  // The picture is 10 pixels larger than the area in each direction: 520 x 387 gives 530 x 397.
  EXPECT_EQ(scanImage->size(), QSize(530, 397));
  QTest::mouseClick(gwvgaRadio, Qt::LeftButton);
  widthField->setValue(700);
  // The left edge gives way so that the area stays within 800 columns: 150 + 700 would be 850, so
  // x becomes 100. The width has to be narrowed first, since a full width of 800 leaves x no room
  // but 0.
  xField->setValue(150);
  EXPECT_EQ(xField->value(), 100);
  QTest::mouseClick(gwvgaRadio, Qt::LeftButton);
  EXPECT_EQ(xField->value(), 0);
  EXPECT_EQ(widthField->value(), 800);
  EXPECT_EQ(scanImage->size(), QSize(810, 490));

  // Frame colour: the swatch and the picture take it.
  page.setColourChooser([](const QColor&) -> std::optional<QColor> { return QColor(Qt::red); });
  // The chooser set above answers at once, where a modal dialog would hold up the click.
  QTest::mouseClick(frameSwatch, Qt::LeftButton);
  EXPECT_EQ(frameSwatch->colour(), QColor(Qt::red));
  // This pixel is near the middle, so before a scan the colour fills the picture and not just its
  // border.
  EXPECT_EQ(w.displayImage().image().pixelColor(400, 200), QColor(Qt::red));

  QTest::mouseClick(scanButton, Qt::LeftButton);  // returns when the scan has ended
  EXPECT_EQ(prompter.shown, QStringList{QStringLiteral("All data received!")});
  EXPECT_EQ(child<QLabel>(&page, "scanColumnLabel")->text(), QStringLiteral("800"));
  EXPECT_EQ(child<QProgressBar>(&page, "scanProgressBar")->value(), 100);
  EXPECT_TRUE(scanImage->isVisible());
  EXPECT_TRUE(scanButton->isEnabled());
  // Hidden until the first scan, the button stays on the page afterwards, only disabled.
  EXPECT_TRUE(abortButton->isVisible());
  EXPECT_FALSE(abortButton->isEnabled());

  QByteArray screen;
  sim.withDevice([&](vktsim::SimDevice& d) { screen = d.display.config.screen; });
  const QImage& img = w.displayImage().image();
  EXPECT_EQ(differingPixels(img, screen, 800, 0, 0, 800, 480), 0);
  // Two opposite corners, each 2 pixels in from the edge of the 810 x 490 picture, show that the
  // scan has left the frame around its 800 x 480 pixels alone.
  EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(807, 487), QColor(Qt::red));
  // QImage's comparison takes pictures of different pixel formats as unequal, so what comes back
  // from a pixmap or the clipboard is converted first.
  EXPECT_EQ(scanImage->pixmap().toImage().convertToFormat(QImage::Format_RGB888), img);

  QTest::mouseClick(child<QPushButton>(&page, "clipboardButton"), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888), img);

  // File > Save on this page writes the whole picture; on the Update page it does nothing.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("screen.BMP"));
  int asked = 0;
  page.setSaveFileChooser([&] {
    ++asked;
    return path;
  });
  saveAction->trigger();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), vkt::bmpBytes(img));
  // Qt's own reader decodes the file too, because the comparison with bmpBytes alone would pass
  // even if that function wrote a wrong bitmap.
  const QImage saved = QImage(path, "BMP").convertToFormat(QImage::Format_RGB888);
  EXPECT_EQ(differingPixels(saved, screen, 800, 0, 0, 800, 480), 0);

  showPage(w, "updatePage");
  saveAction->trigger();
  // Still the one call from the display page: the chooser was not even asked on the Update page.
  EXPECT_EQ(asked, 1);

  EXPECT_EQ(page.bitmapFolder(), QFileInfo(path).absolutePath());

  // A file that cannot be written: the system's error text, and nothing else changes, the dialog's folder
  // neither (a folder that takes no file, like /proc, would be where the next dialog opens).
  showPage(w, "displayPage");
  page.setSaveFileChooser([&] { return dir.filePath(QStringLiteral("no/such/dir/x.BMP")); });
  prompter.shown.clear();
  saveAction->trigger();
  ASSERT_EQ(prompter.shown.size(), 1);
  EXPECT_FALSE(prompter.shown.first().isEmpty());
  EXPECT_EQ(page.bitmapFolder(), QFileInfo(path).absolutePath());
  // A pipe under the chosen name is refused, not replaced by the picture.
  QDir(dir.path()).mkpath(QStringLiteral("pipes"));
  // The pipe gets a folder of its own, so that a wrongly remembered folder would differ from the
  // one of the good save.
  const QString pipe = dir.filePath(QStringLiteral("pipes/p.BMP"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  page.setSaveFileChooser([&] { return pipe; });
  prompter.shown.clear();
  saveAction->trigger();
  ASSERT_EQ(prompter.shown.size(), 1);
  EXPECT_TRUE(prompter.shown.first().contains(QLatin1String("not a regular file")))
      << prompter.shown.first().toStdString();
  // A picture written in the pipe's place would make this a regular file.
  EXPECT_FALSE(QFileInfo(pipe).isFile());
  EXPECT_EQ(page.bitmapFolder(), QFileInfo(path).absolutePath());
}
