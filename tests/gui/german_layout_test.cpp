// The German window at its default size is laid out as roomily as the English one, on a screen like the one
// the Windows build's pictures are taken on (1280 x 800).

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "common/i18n.h"
#include "window_fixture.h"

using namespace vkttest;
using vkt::i18n::Language;

namespace {

bool onTheTestScreen() { return qEnvironmentVariable("QT_QPA_PLATFORM").contains(QStringLiteral("configfile")); }

}  // namespace

// With a receiver (the hint beside the check box hidden), the status strip is as high in German as in English,
// the Display Copy picture shows whole and the Recorder's file list a whole copied file name.
TEST(GermanLayout, OnThisScreen) {
  if (!onTheTestScreen()) GTEST_SKIP() << "run by GermanLayout.AsRoomyAsEnglish on a 1280 x 800 screen";
  int pagesTop[2] = {0, 0};
  int i = 0;
  for (const Language language : {Language::English, Language::German}) {
    SCOPED_TRACE(language == Language::German ? "de" : "en");
    vkt::i18n::install(language);
    {
      EmulatedWindow e;
      ASSERT_TRUE(e.probed);
      vkt::MainWindow& w = *e.window;
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
      ASSERT_TRUE(child<QLabel>(&w, "connectHint")->isHidden());
      pagesTop[i++] = child<QTabWidget>(&w, "pageTabs")->mapTo(&w, QPoint(0, 0)).y();
      showPage(w, "displayPage");
      QCoreApplication::processEvents();
      auto* view = child<QScrollArea>(&w, "scanScroll");
      ASSERT_NE(view, nullptr);
      EXPECT_FALSE(view->horizontalScrollBar()->isVisible() || view->verticalScrollBar()->isVisible())
          << "the picture view is " << view->width() << "x" << view->height() << " in a window of " << w.width() << "x"
          << w.height();
      showPage(w, "recorderPage");
      QCoreApplication::processEvents();
      QListView* list = child<QListView>(&w, "fileList");
      const int name = list->fontMetrics().horizontalAdvance(QStringLiteral("File1_40960Spls_145500000Hz.WAV"));
      EXPECT_GE(list->viewport()->width(), name + list->iconSize().width() + 8) << "an icon and the name";
    }
  }
  vkt::i18n::install(Language::Own);
  EXPECT_EQ(pagesTop[1], pagesTop[0]) << "the pages start lower in German";
}

TEST(GermanLayout, AsRoomyAsEnglish) {
  bool ok = false;
  const QString out = runOnScreen(1280, 800, 1, QStringLiteral("GermanLayout.OnThisScreen"), &ok);
  EXPECT_TRUE(ok) << out.toStdString();
}
