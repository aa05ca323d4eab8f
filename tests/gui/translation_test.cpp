#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include "app/mainwindow.h"
#include "common/i18n.h"
#include "ports.h"
#include "scripted_prompter.h"
#include "ts_file.h"
#include "window_fixture.h"

using namespace vkttest;
using vkt::i18n::Language;

namespace {

// The language of the window for one test; the own texts again afterwards.
struct ScopedLanguage {
  explicit ScopedLanguage(Language l) { vkt::i18n::install(l); }
  ~ScopedLanguage() { vkt::i18n::install(Language::Own); }
};

// A window at its default size, on a port where no receiver answers: its texts are the ones it starts with.
struct Window {
  ScopedTimeScale fast{0.05};
  ScriptedPrompter prompter;
  vkt::MainWindow w{vkt::loopbackSettings(closedPort()), &prompter};
  Window() {
    w.show();
    spinUntil([&] { return !w.link().isRunning(); });
    QCoreApplication::processEvents();
  }
};

bool hasWords(const QString& text) { return text.contains(QRegularExpression(QStringLiteral("\\p{L}{2,}"))); }

// Every text the window shows a reader, in a fixed order: caption, tabs, menus, then each label, button,
// group box, list and combo box item of the window and its dialogs.
QStringList shownTexts(vkt::MainWindow& w) {
  QStringList out{w.windowTitle()};
  auto* tabs = child<QTabWidget>(&w, "pageTabs");
  for (int i = 0; i < tabs->count(); ++i) out << tabs->tabText(i);
  for (QAction* menu : w.menuBar()->actions()) {
    out << menu->text();
    for (QAction* item : menu->menu()->actions())
      if (!item->isSeparator()) out << item->text();
  }
  for (QWidget* c : w.findChildren<QWidget*>()) {
    if (auto* l = qobject_cast<QLabel*>(c)) out << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(c)) out << b->text();
    if (auto* g = qobject_cast<QGroupBox*>(c)) out << g->title();
    if (auto* list = qobject_cast<QListWidget*>(c))
      for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    if (auto* box = qobject_cast<QComboBox*>(c))
      for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  }
  out.removeIf([](const QString& t) { return !hasWords(t); });
  return out;
}

// A text of the .ts file as a pattern: its placeholders stand for anything.
QRegularExpression pattern(const QString& text) {
  QStringList pieces = text.split(QRegularExpression(QStringLiteral("%\\d")));
  for (QString& piece : pieces) piece = QRegularExpression::escape(piece);
  return QRegularExpression(QRegularExpression::anchoredPattern(pieces.join(QStringLiteral(".*"))));
}

// Every label, button and group box the reader can see, checked against the size its text needs.
void expectTextsFit(QWidget* top, const std::string& where) {
  for (QWidget* c : top->findChildren<QWidget*>()) {
    if (!c->isVisibleTo(top)) continue;
    QString text;
    QSize needed;
    if (auto* l = qobject_cast<QLabel*>(c)) {
      text = l->text();
      // A wrapped text takes the lines its width gives it.
      needed = l->wordWrap() ? QSize(l->minimumSizeHint().width(), l->heightForWidth(l->width())) : l->sizeHint();
      // A picture area showing a text in place of its picture needs the room of the text, not of the picture.
      if (l->hasScaledContents() && !l->wordWrap())
        needed = l->fontMetrics().size(0, text) + QSize(2 * l->margin(), 2 * l->margin());
    } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
      text = b->text();
      needed = b->sizeHint();
    } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
      text = g->title();
      needed = g->minimumSizeHint();  // the title and the controls inside
    }
    if (!hasWords(text)) continue;
    EXPECT_TRUE(c->width() >= needed.width() && c->height() >= needed.height())
        << where << ": \"" << text.toStdString() << "\" (" << c->objectName().toStdString() << ") is " << c->width()
        << "x" << c->height() << ", needs " << needed.width() << "x" << needed.height();
  }
}

}  // namespace

// Each text of the window is a text of the translations, and shows as its translation in English and German:
// no text bypasses tr(), and none is looked up in another context than lupdate put it in.
TEST(Translation, EveryWindowTextIsTranslated) {
  QStringList own;
  {
    Window c;
    own = shownTexts(c.w);
  }
  ASSERT_GT(own.size(), 50);
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    const QList<TsMessage> messages = readTsFile(tsPath(language));
    ASSERT_FALSE(messages.isEmpty());
    ScopedLanguage l(std::string_view(language) == "de" ? Language::German : Language::English);
    Window t;
    const QStringList shown = shownTexts(t.w);
    ASSERT_EQ(shown.size(), own.size());
    // One language: no word that only the other language's texts use.
    const QSet<QString> foreign =
        std::string_view(language) == "de" ? wordsOnlyIn("en", "de") : wordsOnlyIn("de", "en");
    for (const QString& text : shown) {
      QSet<QString> words = wordsOf(text);
      EXPECT_FALSE(words.intersects(foreign)) << "\"" << text.toStdString() << "\"";
    }
    for (qsizetype i = 0; i < own.size(); ++i) {
      bool isSource = false, translated = false;
      for (const TsMessage& m : messages) {
        if (!pattern(m.source).match(own[i]).hasMatch()) continue;
        isSource = true;
        translated = translated || pattern(m.translation).match(shown[i]).hasMatch();
      }
      EXPECT_TRUE(isSource) << "\"" << own[i].toStdString() << "\" is not a text of the translations";
      EXPECT_TRUE(translated) << "\"" << own[i].toStdString() << "\" shows as \"" << shown[i].toStdString() << "\"";
    }
  }
}

// At the window's default size every text fits its control, on every page (the hidden ones too) and in the
// about box, in both languages.
TEST(Translation, TextsFitTheirControlsInBothLanguages) {
  for (const Language language : {Language::English, Language::German}) {
    const std::string name = language == Language::German ? "de" : "en";
    ScopedLanguage l(language);
    Window t;
    vkt::MainWindow& w = t.w;
    auto* tabs = child<QTabWidget>(&w, "pageTabs");
    RecordProperty("window_size_" + name, QStringLiteral("%1x%2").arg(w.width()).arg(w.height()).toStdString());
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setTabVisible(i, true);
      tabs->setCurrentIndex(i);
      QCoreApplication::processEvents();
      ASSERT_TRUE(tabs->currentWidget()->isVisible());
      expectTextsFit(&w, name + ", page " + tabs->tabText(i).toStdString());
    }
    // A text that only an action shows.
    showPage(w, "displayPage");
    child<QPushButton>(&w, "clipboardButton")->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(child<QLabel>(&w, "clipboardNote")->isVisible());
    expectTextsFit(&w, name + ", after To Clipboard");
    QGuiApplication::clipboard()->clear();
    auto* info = child<QDialog>(&w, "infoDialog");
    info->show();
    QCoreApplication::processEvents();
    expectTextsFit(info, name + ", about box");
    info->hide();
  }
}
