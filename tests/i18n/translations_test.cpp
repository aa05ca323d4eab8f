#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>

#include "cli/commands.h"
#include "common/i18n.h"
#include "ts_file.h"

using namespace vkttest;
using vkt::i18n::Language;

namespace {

const char* const kLanguages[] = {"en", "de"};

QString describe(const TsMessage& m) { return QStringLiteral("[%1] \"%2\"").arg(m.context, m.source); }

// The %1..%9 of a text, in order of their numbers, and how many accelerator marks (a single &) it has.
QString placeholders(const QString& text) {
  static const QRegularExpression marker(QStringLiteral("%\\d"));
  QStringList found;
  for (auto m = marker.globalMatch(text); m.hasNext();) found << m.next().captured();
  found.sort();
  return found.join(QLatin1Char(' '));
}

int accelerators(QString text) { return int(text.remove(QStringLiteral("&&")).count(QLatin1Char('&'))); }

}  // namespace

// lupdate over the sources, into a copy of each .ts file: every text the sources hold must come out with a
// finished translation, and the file must hold no text the sources no longer have.
TEST(Translations, EverySourceTextHasAFinishedTranslation) {
#if defined(Q_OS_WIN)
  GTEST_SKIP() << "lupdate is the build machine's program; the sources are the same for both systems";
#endif
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* language : kLanguages) {
    SCOPED_TRACE(language);
    const QString copy = dir.filePath(QStringLiteral("vktlink_%1.ts").arg(QLatin1String(language)));
    ASSERT_TRUE(QFile::copy(tsPath(language), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(LUPDATE_PATH),
                  {QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                   QStringLiteral("-no-ui-lines"), QStringLiteral(VKT_SOURCE_DIR "/src"), QStringLiteral("-ts"), copy});
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    const QString log = QString::fromUtf8(lupdate.readAll());
    ASSERT_EQ(lupdate.exitCode(), 0) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("lacks Q_OBJECT")) || log.contains(QStringLiteral("Cannot invoke tr")))
        << "a tr() lupdate cannot place in a context:\n"
        << log.toStdString();

    QString error;
    const QList<TsMessage> updated = readTsFile(copy, &error);
    ASSERT_FALSE(updated.isEmpty()) << error.toStdString();
    QSet<QString> current;
    for (const TsMessage& m : updated) {
      current.insert(m.context + QLatin1Char('\n') + m.source);
      EXPECT_TRUE(m.type.isEmpty() && !m.translation.isEmpty())
          << describe(m).toStdString() << " has no finished translation (" << m.type.toStdString()
          << "): translate it in translations/vktlink_" << language << ".ts";
    }
    for (const TsMessage& m : readTsFile(tsPath(language)))
      EXPECT_TRUE(current.contains(m.context + QLatin1Char('\n') + m.source))
          << describe(m).toStdString()
          << " is no longer in the sources: cmake --build build --target update_translations";
  }
}

// A translation keeps the placeholders of its text and its menu accelerator.
TEST(Translations, KeepPlaceholdersAndAccelerators) {
  for (const char* language : kLanguages) {
    for (const TsMessage& m : readTsFile(tsPath(language))) {
      SCOPED_TRACE(describe(m).toStdString() + " in " + language);
      EXPECT_EQ(placeholders(m.translation), placeholders(m.source)) << m.translation.toStdString();
      EXPECT_EQ(accelerators(m.translation), accelerators(m.source)) << m.translation.toStdString();
    }
  }
}

// vktctl's help is made from descriptions whose texts are translated when shown: each must be in both
// translations (a text added without QT_TRANSLATE_NOOP is not).
TEST(Translations, VktctlHelpTextsAreInBothTranslations) {
  QStringList texts;
  auto add = [&](const QString& t) {
    if (!t.isEmpty()) texts << t;
  };
  for (const auto& o : vkt::cli::globalOptions()) add(o.help);
  for (const auto& c : vkt::cli::commands()) {
    add(c.summary);
    add(c.details);
    for (const auto& a : c.arguments) add(a.help);
    for (const auto& o : c.options) add(o.help);
  }
  ASSERT_GT(texts.size(), 30);
  for (const char* language : kLanguages) {
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/vktlink_%1.qm").arg(QLatin1String(language))));
    for (const QString& t : texts)
      EXPECT_FALSE(translator.translate("vktctl", t.toUtf8().constData()).isEmpty())
          << language << ": " << t.toStdString();
  }
}

// The installed language, and what each name and environment picks.
TEST(Translations, LanguageFromNamesAndEnvironment) {
  struct {
    const char* name;
    std::optional<Language> language;
  } const names[] = {{"en", Language::English},    {"de", Language::German},   {"C", Language::Own},
                     {"POSIX", Language::Own},     {"C.UTF-8", Language::English}, {"de_AT.UTF-8@euro", Language::German},
                     {"en-GB", Language::English}, {"DE", Language::German},   {"fr", std::nullopt},
                     {"", std::nullopt},           {"english", std::nullopt},  {"c", Language::Own},
                     {"posix", Language::Own},     {"de_AT", Language::German}};
  for (const auto& c : names) EXPECT_EQ(vkt::i18n::languageFromName(QString::fromUtf8(c.name)), c.language) << c.name;

  struct {
    const char* messages;  // the first of LC_ALL, LC_MESSAGES, LANG that is set
    QStringList ui;        // LANGUAGE, or what the locale prefers
    Language expected;
  } const environments[] = {
      {"", {}, Language::Own},
      {"C", {QStringLiteral("de")}, Language::Own},  // LANGUAGE does not apply to the C locale
      {"POSIX", {}, Language::Own},
      {"C.UTF-8", {}, Language::English},  // many systems' default: not a choice of the own texts
      {"C.utf8", {QStringLiteral("C")}, Language::English},
      {"C.UTF-8", {QStringLiteral("de")}, Language::German},  // LANGUAGE applies to it
      {"de_DE.UTF-8", {QStringLiteral("de-DE")}, Language::German},
      {"en_US.UTF-8", {QStringLiteral("en-US")}, Language::English},
      {"fr_FR.UTF-8", {QStringLiteral("fr-FR"), QStringLiteral("de")}, Language::German},  // LANGUAGE=fr:de
      {"fr_FR.UTF-8", {QStringLiteral("fr-FR")}, Language::English},                       // neither is spoken: English
      {"de_CH.UTF-8", {}, Language::German},
  };
  for (const auto& e : environments)
    EXPECT_EQ(vkt::i18n::languageFromEnvironment(QString::fromUtf8(e.messages), e.ui), e.expected)
        << e.messages << " " << e.ui.join(QLatin1Char(':')).toStdString();

  // Installing a language changes what tr() gives; Own takes the translations away again.
  vkt::i18n::install(Language::German);
  EXPECT_TRUE(vkt::i18n::translating());
  EXPECT_EQ(QCoreApplication::translate("vktctl", "[answered No]"), QStringLiteral("[mit Nein beantwortet]"));
  vkt::i18n::install(Language::English);
  EXPECT_EQ(QCoreApplication::translate("Recorder", "File transfered to Display Copy!"),
            QStringLiteral("File transferred to Display Copy!"));
  vkt::i18n::install(Language::Own);
  EXPECT_FALSE(vkt::i18n::translating());
  EXPECT_EQ(QCoreApplication::translate("Recorder", "File transfered to Display Copy!"),
            QStringLiteral("File transfered to Display Copy!"));
}
