#pragma once

#include <QLoggingCategory>
#include <QStringList>
#include <memory>

#include "cli/commands.h"
#include "cli/progress.h"
#include "link/link.h"
#include "common/outcome.h"
#include "common/prompter.h"
#include "link/session.h"
#include "link/statusprobe.h"

namespace vkt::cli {

// vktctl's own category: each command and its exit code, in the --trace file.
Q_DECLARE_LOGGING_CATEGORY(lcCli)

enum Exit { kOk = 0, kFailed = 1, kUsage = 2, kUnreachable = 3, kCancelled = 130 };

// Messages go to stderr, one line each, a cause on the line before the message it explains;
// questions are printed and answered from the command's flag.
class CliPrompter : public Prompter {
 public:
  void information(const QString& text) override;
  void error(const QString& text) override;
  bool confirm(const QString& text) override;
  void explain(const QString& cause) override;
  bool answerYes = false;
  // Whether a question was answered No.
  bool declined = false;
};

// The exit code for an operation's outcome: 0, 1, 3 when the receiver was not reachable, 130 when
// Ctrl+C stopped it.
int exitCode(const Result& result);

// The result of a command that Ctrl+C stopped where the operation has no text of its own.
QString stoppedText();

// The status probe with nothing to show it on, as status and update run it first; and how long they
// then wait for the version text the probe asks for.
ProbeResult runQuietStatusProbe(Session& session);
inline constexpr int kVersionWaitMs = 2000;
// Why a probe found no image: Ctrl+C, the probe's own text, or that nothing answered.
QString probeFailureText(const ProbeResult& probe);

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

// One function per command, each in its own file; commands() in commands.cpp describes them.
int cmdStatus(Context&, const Args&);
int cmdUpdate(Context&, const Args&);
int cmdList(Context&, const Args&);
int cmdDownload(Context&, const Args&);
int cmdUpload(Context&, const Args&);
int cmdSlots(Context&, const Args&);
int cmdDecode(Context&, const Args&);
int cmdScan(Context&, const Args&);
int cmdSigmf(Context&, const Args&);
int cmdSpectrogram(Context&, const Args&);

}  // namespace vkt::cli
