#pragma once

#include <QLoggingCategory>
#include <QStringList>
#include <memory>

#include "cli/commands.h"
#include "cli/progress.h"
#include "common/outcome.h"
#include "common/prompter.h"
#include "link/link.h"
#include "link/session.h"
#include "link/statusprobe.h"
#include "signal/sigmf.h"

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

// How long status and update wait, after their status probe, for the version text it asks for.
inline constexpr int kVersionWaitMs = 2000;
// Why a probe found no image: Ctrl+C, the probe's own text, or that nothing answered.
QString probeFailureText(const ProbeResult& probe);

// A text as the terminal gets it: control characters (the tab and line breaks too) as escapes, so that a
// list entry or a path can neither split a line nor move the cursor or start an escape sequence.
QString printable(const QString& text);

// Prints a line to stdout / stderr; err() and outFile() print it printable().
void out(const QString& line);
// A path on standard output, with the system's separators.
void outFile(const QString& path);
void err(const QString& line);

struct Context {
  LinkSettings settings;
  CliPrompter prompter;
  std::unique_ptr<Link> link;
  std::unique_ptr<Session> session;
  bool takenSaid = false;  // the take-over's cause is said once

  // Connects to the receiver. Returns kOk, or kUnreachable after saying so.
  int connect();
};

// What the SigMF options (--datatype, --sha512) ask for; false after a usage error (its exit code in rc).
bool sigmfOptions(const Args& args, SigmfInfo* info, int* rc);
// Refuses, before anything is sent, an input file that is missing, no regular file (a pipe, a device, a
// folder, a link to one) or unreadable: kUsage after naming the real reason, else kOk.
int refuseUnreadableInput(const QString& command, const QString& path);
// Refuses, before anything is read or sent, outputs that exist and are not regular files (a pipe, a
// device, a socket, a folder): kUsage after naming the first and why, else kOk.
int refuseSpecialOutputs(const QString& command, const QStringList& outputs);

// Why writing SigMF pairs beside these WAV files would harm a file (a pair on an input, two pairs on
// one file); empty when nothing would.
QString sigmfOutputClash(const QStringList& wavs);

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
