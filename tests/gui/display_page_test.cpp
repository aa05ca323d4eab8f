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
  w.pageTabs->setCurrentWidget(w.displayPage);
  vkt::DisplayPage& page = *w.displayPage;
  EXPECT_EQ(page.scanImage->size(), QSize(810, 490));
  EXPECT_FALSE(page.abortButton->isVisible());

  // Presets and typed values go through the clamps and size the image control.
  QTest::mouseClick(page.dvgaRadio, Qt::LeftButton);
  EXPECT_EQ(
      (QList<int>{page.xField->value(), page.yField->value(), page.widthField->value(), page.heightField->value()}),
      (QList<int>{0, 93, 520, 387}));
  EXPECT_EQ(page.scanImage->size(), QSize(530, 397));
  QTest::mouseClick(page.gwvgaRadio, Qt::LeftButton);
  page.widthField->setValue(700);
  page.xField->setValue(150);
  EXPECT_EQ(page.xField->value(), 100);
  QTest::mouseClick(page.gwvgaRadio, Qt::LeftButton);
  EXPECT_EQ(page.xField->value(), 0);
  EXPECT_EQ(page.widthField->value(), 800);
  EXPECT_EQ(page.scanImage->size(), QSize(810, 490));

  // Frame colour: the swatch and the picture take it.
  page.setColourChooser([](const QColor&) -> std::optional<QColor> { return QColor(Qt::red); });
  QTest::mouseClick(page.frameSwatch, Qt::LeftButton);
  EXPECT_EQ(page.frameSwatch->colour(), QColor(Qt::red));
  EXPECT_EQ(w.displayImage().image().pixelColor(400, 200), QColor(Qt::red));

  QTest::mouseClick(page.scanButton, Qt::LeftButton);  // returns when the scan has ended
  EXPECT_EQ(prompter.shown, QStringList{QStringLiteral("All data received!")});
  EXPECT_EQ(page.scanColumnLabel->text(), QStringLiteral("800"));
  EXPECT_EQ(page.scanProgressBar->value(), 100);
  EXPECT_TRUE(page.scanImage->isVisible());
  EXPECT_TRUE(page.scanButton->isEnabled());
  EXPECT_TRUE(page.abortButton->isVisible());
  EXPECT_FALSE(page.abortButton->isEnabled());

  QByteArray screen;
  sim.withDevice([&](vktsim::SimDevice& d) { screen = d.display.config.screen; });
  const QImage& img = w.displayImage().image();
  EXPECT_EQ(differingPixels(img, screen, 800, 0, 0, 800, 480), 0);
  EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(807, 487), QColor(Qt::red));
  EXPECT_EQ(page.scanImage->pixmap().toImage().convertToFormat(QImage::Format_RGB888), img);

  QTest::mouseClick(page.clipboardButton, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888), img);

  // File > Save on this page writes the whole picture; on the Update page it does nothing.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("screen.BMP"));
  int asked = 0;
  page.setSaveFileChooser([&] {
    ++asked;
    return path;
  });
  w.saveAction->trigger();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), vkt::bmpBytes(img));
  const QImage saved = QImage(path, "BMP").convertToFormat(QImage::Format_RGB888);
  EXPECT_EQ(differingPixels(saved, screen, 800, 0, 0, 800, 480), 0);

  w.pageTabs->setCurrentWidget(w.updatePage);
  w.saveAction->trigger();
  EXPECT_EQ(asked, 1);

  EXPECT_EQ(page.bitmapFolder(), QFileInfo(path).absolutePath());

  // A file that cannot be written: the system's error text, and nothing else changes, the dialog's folder
  // neither (a folder that takes no file, like /proc, would be where the next dialog opens).
  w.pageTabs->setCurrentWidget(w.displayPage);
  page.setSaveFileChooser([&] { return dir.filePath(QStringLiteral("no/such/dir/x.BMP")); });
  prompter.shown.clear();
  w.saveAction->trigger();
  ASSERT_EQ(prompter.shown.size(), 1);
  EXPECT_FALSE(prompter.shown.first().isEmpty());
  EXPECT_EQ(page.bitmapFolder(), QFileInfo(path).absolutePath());
  // A pipe under the chosen name is refused, not replaced by the picture.
  QDir(dir.path()).mkpath(QStringLiteral("pipes"));
  const QString pipe = dir.filePath(QStringLiteral("pipes/p.BMP"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  page.setSaveFileChooser([&] { return pipe; });
  prompter.shown.clear();
  w.saveAction->trigger();
  ASSERT_EQ(prompter.shown.size(), 1);
  EXPECT_TRUE(prompter.shown.first().contains(QLatin1String("not a regular file")))
      << prompter.shown.first().toStdString();
  EXPECT_FALSE(QFileInfo(pipe).isFile());
  EXPECT_EQ(page.bitmapFolder(), QFileInfo(path).absolutePath());
}
