#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "common/outcome.h"

namespace vkt {

// How an operation talks to its user: the GUI shows modal message boxes, vktctl prints and answers
// from its flags, tests script the answers.
class Prompter {
 public:
  virtual ~Prompter() = default;
  // An information box with an OK button.
  virtual void information(const QString& text) = 0;
  // An error box.
  virtual void error(const QString& text) { information(text); }
  // A confirmation box with Yes and No; true only for Yes.
  virtual bool confirm(const QString& text) = 0;
  // The same question without waiting for the answer: `answered` gets it later (true only for Yes), and
  // meanwhile the program, and a running operation, goes on. Where the front end cannot do that, it
  // asks as confirm() does and answers at once.
  virtual void ask(const QString& text, std::function<void(bool yes)> answered) { answered(confirm(text)); }
  // The questions ask() left open no longer apply (what they asked about has ended): they go, answered No.
  virtual void withdrawQuestions() {}
  // Why the next message says what it says, where its fixed text leaves that open ("No connection or
  // file available!": which of them; "Cannot write file to disk!": which file and why). vktctl prints
  // it on the line before the message; the window keeps its one box with the fixed text.
  virtual void explain(const QString& /*cause*/) {}
  // A closing message with the lines its result names beside it (Result::details). By default each of them comes
  // first, as a cause does, so that the last line stays the message; a window shows them in the box.
  virtual void closing(const QString& text, const QStringList& details, bool errorBox) {
    for (const QString& line : details) explain(line);
    if (errorBox)
      error(text);
    else
      information(text);
  }
};

// How a front end closes an operation: the Result's message in its box, after the operation returned (nothing
// for an empty message: a question answered No, a window that closes).
inline void showResult(Prompter& prompter, const Result& result) {
  if (result.message.isEmpty()) return;
  if (!result.details.isEmpty()) return prompter.closing(result.message, result.details, result.errorBox);
  if (result.errorBox)
    prompter.error(result.message);
  else
    prompter.information(result.message);
}

}  // namespace vkt
