#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "run_process.h"
#include "simulator.h"
#include "ts_file.h"

using namespace vkttest;

namespace {

// The locale variables as a shell would have them: only those named are set.
Environment locale(std::initializer_list<std::pair<const char*, const char*>> set) {
  Environment env{{QStringLiteral("LC_ALL"), {}},
                  {QStringLiteral("LC_MESSAGES"), {}},
                  {QStringLiteral("LANG"), {}},
                  {QStringLiteral("LANGUAGE"), {}}};
  for (const auto& [name, value] : set) env[QString::fromLatin1(name)] = QString::fromUtf8(value);
  return env;
}

struct Download {
  ProcessResult first, second;
  // What the two runs printed, without the paths of the saved files (their names are the receiver's).
  QString texts() const {
    QString all = first.err + second.err + second.out;
    for (const QString& line : first.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) all.remove(line);
    return all;
  }
};

// `vktctl download 0` twice into one folder: the second run finds the file and answers the question No.
Download downloadTwice(quint16 port, const Environment& env, const QStringList& extra = {}) {
  QTemporaryDir dir;
  const QStringList args = extra + QStringList{QStringLiteral("download"), QStringLiteral("0")};
  auto run = [&] {
    return runProgram(QStringLiteral(VKTCTL_PATH),
                      QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                  QString::number(port)} +
                          args,
                      1.0, dir.path(), 60000, env);
  };
  Download d;
  d.first = run();
  d.second = run();
  return d;
}

QStringList lines(const QString& text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

QStringList intersection(QSet<QString> a, const QSet<QString>& b) {
  QStringList out = a.intersect(b).values();
  out.sort();
  return out;
}

const char* const kName = "File1_40960Spls_145500000Hz.WAV";

}  // namespace

// The language follows LC_ALL, LC_MESSAGES and LANG; the C locale (not C.UTF-8) keeps the program's own texts,
// exactly as scripts read them. Each language is the only one on the terminal.
TEST(Language, DownloadSpeaksTheLocalesLanguage) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  const QSet<QString> englishOnly = wordsOnlyIn("en", "de"), germanOnly = wordsOnlyIn("de", "en");
  ASSERT_TRUE(germanOnly.contains(QStringLiteral("datei")) && englishOnly.contains(QStringLiteral("successfully")));

  const Download de = downloadTwice(port, locale({{"LANG", "de_DE.UTF-8"}}));
  EXPECT_EQ(de.first.exitCode, 0) << de.first.err.toStdString();
  EXPECT_EQ(lines(de.first.err), (QStringList{"Liste erfolgreich geladen!", "Datei erfolgreich geladen!"}));
  EXPECT_EQ(de.second.exitCode, 1);
  EXPECT_EQ(lines(de.second.err).mid(0, 2),
            (QStringList{"Liste erfolgreich geladen!",
                         QStringLiteral("%1 ist schon vorhanden. Überschreiben? [mit Nein beantwortet]").arg(kName)}));
  EXPECT_TRUE(de.second.lastErrLine().endsWith(
      QStringLiteral("%1 ist vorhanden und bleibt erhalten (--overwrite ersetzt die Datei).").arg(kName)))
      << de.second.err.toStdString();
  EXPECT_EQ(intersection(wordsOf(de.texts()), englishOnly), QStringList()) << de.texts().toStdString();

  const Download en = downloadTwice(port, locale({{"LANG", "en_US.UTF-8"}}));
  EXPECT_EQ(en.first.exitCode, 0) << en.first.err.toStdString();
  EXPECT_EQ(lines(en.second.err).mid(0, 2),
            (QStringList{"List loaded successfully!",
                         QStringLiteral("%1 already exists. Overwrite it? [answered No]").arg(kName)}));
  EXPECT_EQ(intersection(wordsOf(en.texts()), germanOnly), QStringList()) << en.texts().toStdString();

  // C.UTF-8, many systems' and containers' default, is no choice of the own texts: English.
  for (const Environment& env : {locale({{"LANG", "C.UTF-8"}}), locale({{"LC_ALL", "C.utf8"}})}) {
    const Download c = downloadTwice(port, env);
    EXPECT_EQ(lines(c.second.err).mid(0, 2),
              (QStringList{"List loaded successfully!",
                           QStringLiteral("%1 already exists. Overwrite it? [answered No]").arg(kName)}));
  }

  // The own texts: unchanged, the German question and all.
#if defined(Q_OS_WIN)
  // Windows has no C locale: its programs take the display language, and with nothing chosen that is not
  // the own texts but English (here: Wine with no locale variable set).
  {
    const Download none = downloadTwice(port, locale({}));
    EXPECT_EQ(lines(none.second.err).mid(0, 2),
              (QStringList{"List loaded successfully!",
                           QStringLiteral("%1 already exists. Overwrite it? [answered No]").arg(kName)}))
        << none.second.err.toStdString();
  }
  return;
#endif
  for (const Environment& env : {locale({{"LANG", "C"}}), locale({}), locale({{"LC_ALL", "POSIX"}})}) {
    const Download own = downloadTwice(port, env);
    EXPECT_EQ(lines(own.first.err), (QStringList{"List loaded successfully!", "File loaded successfully!"}));
    EXPECT_EQ(lines(own.second.err).mid(0, 2),
              (QStringList{"List loaded successfully!", "Datei schon vorhanden, überschreiben? [answered No]"}));
    EXPECT_TRUE(own.second.lastErrLine().endsWith(QStringLiteral(" exists and was kept (--overwrite replaces it).")));
  }
}

// Which variable wins, and --lang over all of them.
TEST(Language, VariablesAndTheLangOption) {
  struct {
    Environment env;
    QStringList args;
    const char* firstLine;
    bool variablesOnly = false;  // which variable wins: the rule where the language comes from them
  } const cases[] = {
      {locale({{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}}), {}, "Liste erfolgreich geladen!", true},
      {locale({{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}), {}, "List loaded successfully!", true},
      {locale({{"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "C"}}), {}, "Liste erfolgreich geladen!", true},
      {locale({{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "fr:de"}}), {}, "Liste erfolgreich geladen!", true},
      {locale({{"LANG", "fr_FR.UTF-8"}}), {}, "List loaded successfully!"},  // English for other languages
      {locale({{"LANG", "de_DE.UTF-8"}}), {"--lang", "C"}, "List loaded successfully!"},
      {locale({{"LANG", "de_DE.UTF-8"}}), {"--lang", "c"}, "List loaded successfully!"},
      {locale({{"LANG", "C"}}), {"--lang", "DE"}, "Liste erfolgreich geladen!"},
      {locale({{"LANG", "C"}}), {"--lang", "de_AT"}, "Liste erfolgreich geladen!"},
      {locale({{"LANG", "C"}}), {"--lang", "de"}, "Liste erfolgreich geladen!"},
      {locale({{"LANG", "de_DE.UTF-8"}}), {"--lang=en"}, "List loaded successfully!"},
  };
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  for (const auto& c : cases) {
#if defined(Q_OS_WIN)
    // Windows programs take the display language (Wine derives it from the variables in its own way).
    if (c.variablesOnly) continue;
#endif
    const ProcessResult r =
        runProgram(QStringLiteral(VKTCTL_PATH),
                   c.args + QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                        QString::number(port), QStringLiteral("list")},
                   1.0, QString(), 60000, c.env);
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString() + " " + c.firstLine);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lastErrLine(), QString::fromUtf8(c.firstLine));
  }
}

// The help, the usage errors (Qt's own among them) and an unknown --lang.
TEST(Language, HelpAndUsageErrors) {
  auto vktctl = [](const QStringList& args) {
    return runProgram(QStringLiteral(VKTCTL_PATH), args, 1.0, QString(), 60000, locale({{"LANG", "de_DE.UTF-8"}}));
  };
  const ProcessResult help = vktctl({QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("Aufruf: vktctl [--host ADDR]"))) << help.out.toStdString();
  EXPECT_TRUE(help.out.contains(QStringLiteral("--lang en|de|C"))) << help.out.toStdString();
  EXPECT_TRUE(help.out.contains(QStringLiteral("Befehle:\n  status ")));

  const ProcessResult own = runProgram(QStringLiteral(VKTCTL_PATH), {QStringLiteral("--help")});
  EXPECT_TRUE(own.out.startsWith(
      QStringLiteral("Usage: vktctl [--host ADDR] [--port N] [--quiet] [--demo] [--trace FILE] [--lang en|de|C] COMMAND [ARGS]\n")));

  const ProcessResult bogus = vktctl({QStringLiteral("download"), QStringLiteral("--bogus")});
  EXPECT_EQ(bogus.exitCode, 2);
  EXPECT_TRUE(lines(bogus.err).value(0).startsWith(QStringLiteral("Aufruf: vktctl download ROW|--all")));
  EXPECT_EQ(bogus.lastErrLine(), QStringLiteral("download: Unbekannte Option 'bogus'."))
      << "Qt's own texts in German: " << bogus.err.toStdString();

  const ProcessResult lang = vktctl({QStringLiteral("--lang"), QStringLiteral("fr"), QStringLiteral("list")});
  EXPECT_EQ(lang.exitCode, 2);
  EXPECT_EQ(lang.lastErrLine(), QStringLiteral("unbekannte Sprache fr: en, de oder C angeben"));
}
