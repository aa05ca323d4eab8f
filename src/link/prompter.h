#pragma once

#include <QString>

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
};

}  // namespace vkt
