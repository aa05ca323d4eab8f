#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The language of the programs' texts. The texts in the code are the programs' own (what scripts and the
// tests read); the English and the German translation each give a reader one language.
namespace vkt::i18n {

enum class Language { Own, English, German };

// "en", "de" or "C", also as locale names ("de_DE.UTF-8", "en-GB", "POSIX"); nullopt for anything else. C and POSIX
// with a codeset ("C.UTF-8", "C.utf8") are English.
std::optional<Language> languageFromName(const QString& name);

// The language an environment asks for, as gettext reads it. messagesLocale: the first of LC_ALL,
// LC_MESSAGES and LANG that is set; uiLanguages: the preferred languages in order (LANGUAGE, or the
// desktop's). None set, C or POSIX (without a codeset) keep the own texts; otherwise the first of German and English that is
// preferred, and English for any other language.
Language languageFromEnvironment(const QString& messagesLocale, const QStringList& uiLanguages);
// The same for this process's environment.
Language systemLanguage();

// The option vktlink and vktctl take, and its value's name in help texts.
inline constexpr const char* kLangOption = "lang";
inline constexpr const char* kLangValue = "en|de|C";

// Installs the language `requested` names (the --lang value; empty when not given), else the environment's:
// the program's translation and Qt's own (standard buttons, dialogs, command line errors), both after the
// application object exists. An unknown name installs the environment's language and returns an error text.
QString setUp(const QString& requested);

// Installs `language` in place of the one installed before (Own removes the translations).
void install(Language language);

// The language installed; Own until then.
Language current();
// Whether a translation is in use. A text that exists only in translated form (one that names more than
// the own text does) is used only then, so that the own texts stay exactly as they are.
inline bool translating() { return current() != Language::Own; }

}  // namespace vkt::i18n
