#pragma once

#include <QStringList>
#include <memory>

#include "cli/progress.h"
#include "link/link.h"
#include "link/outcome.h"
#include "link/prompter.h"
#include "link/session.h"

namespace vkt::cli {

enum Exit { kOk = 0, kFailed = 1, kUsage = 2, kUnreachable = 3 };

// Messages go to stderr, one line each; questions are printed and answered from the command's flag.
class CliPrompter : public Prompter {
 public:
  void information(const QString& text) override;
  void error(const QString& text) override;
  bool confirm(const QString& text) override;
  bool answerYes = false;
  // Whether a question was answered No.
  bool declined = false;
};

// The exit code for an operation's outcome.
int exitCode(const Result& result);

// Prints a line to stdout / stderr.
void out(const QString& line);
void err(const QString& line);

struct Context {
  LinkSettings settings;
  CliPrompter prompter;
  std::unique_ptr<Link> link;
  std::unique_ptr<Session> session;

  // Connects to the receiver. Returns kOk, or kUnreachable after saying so.
  int connect();
};

using CommandFn = int (*)(Context&, const QStringList& args);
struct Command {
  const char* name;
  const char* summary;
  CommandFn run;
};

// One function per command, each in its own file.
int cmdStatus(Context&, const QStringList&);
int cmdUpdate(Context&, const QStringList&);
int cmdList(Context&, const QStringList&);
int cmdDownload(Context&, const QStringList&);
int cmdUpload(Context&, const QStringList&);
int cmdSlots(Context&, const QStringList&);
int cmdDecode(Context&, const QStringList&);
int cmdScan(Context&, const QStringList&);

}  // namespace vkt::cli
