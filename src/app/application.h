#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace vkt {

// The program's application object. An error (exception) that escapes an event handler would
// otherwise run through Qt's event loop, which cannot pass it on: here it is caught where the event is
// delivered, shown, and the program goes on with the next event.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Where a caught error is shown: an error box over the active window unless replaced (tests).
  std::function<void(const QString& text)> showError;

  // Runs the start-up (creating the windows). An error escaping it is shown, and the caller ends the
  // program: false then.
  bool start(const std::function<void()>& startUp);

 private:
  void report(std::exception_ptr error);

  bool m_showing = false;  // an error box is open
};

// The text shown for an error: the exception's own message, or a general one when it has none.
QString errorText(std::exception_ptr error);

}  // namespace vkt
