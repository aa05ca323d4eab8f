#include <gtest/gtest.h>

#include <QTimer>
#include <stdexcept>

#include "app/application.h"

// This binary's application object is the program's own, so that errors escaping handlers meet the same
// guard as in vktlink.

namespace {

struct Shown {
  QStringList texts;
  explicit Shown(vkt::Application& app) {
    app.showError = [this](const QString& text) { texts << text; };
  }
};

vkt::Application& app() { return *static_cast<vkt::Application*>(QCoreApplication::instance()); }

}  // namespace

// An error escaping a handler is shown once, and the next events are handled as usual.
TEST(Application, ErrorsEscapingHandlersAreShownAndTheProgramGoesOn) {
  Shown shown(app());
  struct Case {
    std::function<void()> thrower;
    QString text;
  };
  const Case cases[] = {
      {[] { throw std::runtime_error("Slot buffer index 70 out of range"); },
       QStringLiteral("Slot buffer index 70 out of range")},
      {[] { throw std::bad_alloc(); }, QStringLiteral("std::bad_alloc")},
      {[] { throw std::runtime_error(""); }, QStringLiteral("An unexpected error occurred.")},
      {[] { throw 42; }, QStringLiteral("An unexpected error occurred.")},
  };
  QStringList expected;
  for (const Case& c : cases) {
    bool after = false;
    QTimer::singleShot(0, c.thrower);
    QTimer::singleShot(0, [&] { after = true; });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(after) << c.text.toStdString();
    expected << c.text;
  }
  EXPECT_EQ(shown.texts, expected);
}

// An error that comes again while its box is open does not open box over box.
TEST(Application, OneBoxAtATime) {
  int boxes = 0;
  int nested = 0;
  app().showError = [&](const QString&) {
    ++boxes;
    // Meanwhile (the box's own event loop) the same fault comes again.
    QTimer::singleShot(0, [] { throw std::runtime_error("again"); });
    QCoreApplication::processEvents();
    ++nested;
  };
  QTimer::singleShot(0, [] { throw std::runtime_error("first"); });
  QCoreApplication::processEvents();
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(nested, 1);
}

// An error while the windows are made is shown, and start() reports it so that the program ends.
TEST(Application, AnErrorDuringStartUpIsShownBeforeTheEnd) {
  Shown shown(app());
  EXPECT_TRUE(app().start([] {}));
  EXPECT_FALSE(app().start([] { throw std::runtime_error("Cannot create the receive thread"); }));
  EXPECT_EQ(shown.texts, QStringList{QStringLiteral("Cannot create the receive thread")});
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  vkt::Application application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
