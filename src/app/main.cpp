#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QStyleFactory>
#include <memory>

#include "app/application.h"
#include "app/mainwindow.h"
#include "app/screenshots.h"
#include "common/i18n.h"
#include "common/processexit.h"
#include "simulator.h"

namespace {

class Main {
  Q_DECLARE_TR_FUNCTIONS(Main)
};

// The options, shared by the text-only start and the window's.
void addOptions(QCommandLineParser& parser, QCommandLineOption& screenshotsOpt) {
  parser.setApplicationDescription(Main::tr("PC interface for the VKT30/VKT31 receivers."));
  parser.addHelpOption();
  parser.addVersionOption();
  vkt::addLinkOptions(parser);
  parser.addOption(
      {QStringLiteral("demo"), Main::tr("Start the built-in receiver emulator on loopback and connect to it.")});
  parser.addOption({QLatin1String(vkt::i18n::kLangOption),
                    Main::tr("Language of the texts: en English, de German, C the program's own (default: from "
                             "LC_ALL, LC_MESSAGES or LANG)."),
                    QLatin1String(vkt::i18n::kLangValue)});
  // For scripts/screenshots.sh: drive each visible page against the demo receiver, save its picture, quit.
  screenshotsOpt.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(screenshotsOpt);
}

// --help and --version print and end; they must work where there is no display (a terminal, a package check).
bool textOnly(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    if (a == "-h" || a == "-?" || a == "--help" || a == "--help-all" || a == "-v" || a == "--version") return true;
  }
  return false;
}

// The language comes first: the options' help texts are in it. Returns an error text for an unknown --lang.
QString setUpLanguage(const QStringList& arguments, QCommandLineOption& screenshotsOpt) {
  QCommandLineParser parser;
  addOptions(parser, screenshotsOpt);
  parser.parse(arguments);  // errors are told by the parser that follows
  return vkt::i18n::setUp(parser.value(QLatin1String(vkt::i18n::kLangOption)));
}

void setNames() {
  QCoreApplication::setApplicationName(QStringLiteral("VKT30"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VKT_VERSION));
}

// The window program from its start to the end of its own shutdown; returns the exit code.
int run(int argc, char** argv) {
  QCommandLineOption screenshotsOpt(QStringLiteral("screenshots"), QStringLiteral("Save page pictures into DIR."),
                                    QStringLiteral("dir"));
  if (textOnly(argc, argv)) {
    QCoreApplication app(argc, argv);
    setNames();
    setUpLanguage(app.arguments(), screenshotsOpt);
    QCommandLineParser parser;
    addOptions(parser, screenshotsOpt);
    parser.process(app);  // prints and exits
    return 0;
  }

  vkt::Application app(argc, argv);
  setNames();
  // Lets the desktop match the window to data/vktlink.desktop and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("vktlink"));
  const QString langError = setUpLanguage(app.arguments(), screenshotsOpt);
  QCommandLineParser parser;
  addOptions(parser, screenshotsOpt);
  parser.process(app);

  vkt::LinkSettings settings;
  const QString err = langError.isEmpty() ? vkt::applyLinkOptions(parser, settings) : langError;
  if (!err.isEmpty()) {
    fprintf(stderr, "vktlink: %s\n", qPrintable(err));
    return 2;
  }

  // The program's own look; when it is missing the plain one stays.
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
    QApplication::setStyle(style);
  else
    QMessageBox::critical(nullptr, QStringLiteral("VKT30"), Main::tr("The visual style is not available."));

  std::unique_ptr<vktsim::Simulator> demo;
  if (parser.isSet(QStringLiteral("demo"))) {
    demo = std::make_unique<vktsim::Simulator>();
    // Its screen moves, so that the live screen shows something happen.
    demo->withDevice([](vktsim::SimDevice& d) { d.display.config.moving = true; });
    const quint16 port = demo->start(0);
    if (port == 0) {
      fprintf(stderr, "vktlink: %s\n", qPrintable(Main::tr("the demo receiver could not start")));
      return 1;
    }
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = port;
  }

  if (parser.isSet(screenshotsOpt)) {
    // Message boxes would stop the run; their texts go to stderr.
    struct LogPrompter : vkt::Prompter {
      void information(const QString& text) override { fprintf(stderr, "vktlink: %s\n", qPrintable(text)); }
      bool confirm(const QString& text) override {
        information(text);
        return false;
      }
    } prompter;
    vkt::MainWindow w(settings, &prompter);
    w.show();
    const QString e = vkt::takeScreenshots(w, parser.value(screenshotsOpt));
    if (!e.isEmpty()) fprintf(stderr, "vktlink: screenshots: %s\n", qPrintable(e));
    w.close();
    return e.isEmpty() ? 0 : 1;
  }

  // An error while the window is made is shown, and ends the program; one in a handler later is shown by
  // the application object, and the program goes on.
  std::unique_ptr<vkt::MainWindow> w;
  if (!app.start([&] {
        w = std::make_unique<vkt::MainWindow>(settings);
        w->restoreSettings();
        w->show();
      }))
    return 1;
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) { vkt::endProcess(run(argc, argv)); }
