#include "app/application.h"

#include <QMessageBox>
#include <cstdio>

namespace vkt {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  showError = [](const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
  };
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    report(std::current_exception());
    return false;
  }
}

bool Application::start(const std::function<void()>& startUp) {
  try {
    startUp();
    return true;
  } catch (...) {
    report(std::current_exception());
    return false;
  }
}

void Application::report(std::exception_ptr error) {
  const QString text = errorText(error);
  // The box runs an event loop of its own; an error that keeps coming back (one per received frame,
  // say) must not open box over box.
  if (m_showing || !showError) {
    fprintf(stderr, "%s: %s\n", qPrintable(applicationName()), qPrintable(text));
    return;
  }
  m_showing = true;
  try {
    showError(text);
  } catch (...) {
    fprintf(stderr, "%s: %s\n", qPrintable(applicationName()), qPrintable(text));
  }
  m_showing = false;
}

QString errorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    const QString what = QString::fromLocal8Bit(e.what());
    if (!what.isEmpty()) return what;
  } catch (...) {
  }
  return QCoreApplication::translate("Application", "An unexpected error occurred.");
}

}  // namespace vkt
