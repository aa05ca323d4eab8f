#include "common/i18n.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <vector>

namespace vkt::i18n {

namespace {

Language g_current = Language::Own;
std::vector<std::unique_ptr<QTranslator>> g_translators;

// "de_DE.UTF-8@euro" -> "de_DE"
QString withoutCodeset(const QString& name) {
  QString n = name.trimmed();
  for (const QChar c : {QLatin1Char('.'), QLatin1Char('@')}) {
    const qsizetype at = n.indexOf(c);
    if (at >= 0) n.truncate(at);
  }
  return n;
}

// The translation of the program, then Qt's own for the same language (standard buttons, file and colour
// dialogs, command line errors); the first installed is asked last, so the program's texts win.
void load(const QString& code) {
  auto qt = std::make_unique<QTranslator>();
  if (qt->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(qt.get()))
    g_translators.push_back(std::move(qt));
  auto own = std::make_unique<QTranslator>();
  if (own->load(QStringLiteral("vktlink_") + code, QStringLiteral(":/i18n")) &&
      QCoreApplication::installTranslator(own.get()))
    g_translators.push_back(std::move(own));
}

}  // namespace

std::optional<Language> languageFromName(const QString& name) {
  const QString n = withoutCodeset(name);
  if (n.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0 || n.compare(QLatin1String("POSIX"), Qt::CaseInsensitive) == 0) {
    // Plain C keeps the program's own texts (scripts read them). C.UTF-8 is the default locale of many systems
    // and containers, not a choice of those texts: its readers get English.
    const bool codeset = name.trimmed().section(QLatin1Char('@'), 0, 0).contains(QLatin1Char('.'));
    return codeset ? Language::English : Language::Own;
  }
  const QString lang = n.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
  if (lang == QLatin1String("de")) return Language::German;
  if (lang == QLatin1String("en")) return Language::English;
  return std::nullopt;
}

Language languageFromEnvironment(const QString& messagesLocale, const QStringList& uiLanguages) {
  if (withoutCodeset(messagesLocale).isEmpty() || languageFromName(messagesLocale) == Language::Own)
    return Language::Own;
  for (const QString& ui : uiLanguages) {
    const std::optional<Language> l = languageFromName(ui);
    if (l && *l != Language::Own) return *l;
  }
  return languageFromName(messagesLocale).value_or(Language::English);
}

Language systemLanguage() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  QString messages;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    messages = qEnvironmentVariable(variable);
    if (!messages.isEmpty()) break;
  }
#else
  // The desktop's setting; there is no C locale to keep.
  const QString messages = QLocale::system().name();
#endif
  return languageFromEnvironment(messages, QLocale::system().uiLanguages());
}

void install(Language language) {
  for (const auto& t : g_translators) QCoreApplication::removeTranslator(t.get());
  g_translators.clear();
  g_current = language;
  if (language == Language::German) load(QStringLiteral("de"));
  if (language == Language::English) load(QStringLiteral("en"));
}

QString setUp(const QString& requested) {
  if (requested.isEmpty()) {
    install(systemLanguage());
    return {};
  }
  const std::optional<Language> language = languageFromName(requested);
  if (!language) {
    install(systemLanguage());
    return QCoreApplication::translate("i18n", "unknown language %1: use en, de or C").arg(requested);
  }
  install(*language);
  // Numbers as the chosen language writes them, unless the locale already speaks it.
  const QLocale::Language wanted = *language == Language::German ? QLocale::German : QLocale::English;
  if (*language != Language::Own && QLocale::system().language() != wanted)
    QLocale::setDefault(QLocale(wanted, wanted == QLocale::German ? QLocale::Germany : QLocale::UnitedStates));
  return {};
}

Language current() { return g_current; }

}  // namespace vkt::i18n
