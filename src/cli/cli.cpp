#include "cli/cli.h"

#include <QCoreApplication>

#include <QDir>

#include <cstdio>
#include <utility>

#include "cli/console.h"
#include "cli/interrupt.h"

namespace vkt::cli {

Q_LOGGING_CATEGORY(lcCli, "vkt.cli", QtWarningMsg)

QString printable(const QString& text) {
  QString out;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\t')
      out += QStringLiteral("\\t");
    else if (u == u'\r')
      out += QStringLiteral("\\r");
    else if (u == u'\n')
      out += QStringLiteral("\\n");
    else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
      out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
    else
      out += c;
  }
  return out;
}

void out(const QString& line) {
  progressLine().clear();
  console::write(console::Stream::Out, line + QLatin1Char('\n'));
}

void outFile(const QString& path) { out(printable(QDir::toNativeSeparators(path))); }

void err(const QString& line) {
  progressLine().clear();
  // A path or a receiver's text with a line break in it must not split a message: the last line stays the result.
  console::write(console::Stream::Err, printable(line) + QLatin1Char('\n'));
}

int exitCode(const Result& result) {
  switch (result.outcome) {
    case Outcome::Ok:
      return kOk;
    case Outcome::NotConnected:
      return kUnreachable;
    case Outcome::InputError:
      return kUsage;
    case Outcome::Cancelled:
      return kCancelled;
    // Outcomes without a case of their own, a declined question among them, end as exit code 1.
    default:
      return kFailed;
  }
}

QString stoppedText() { return Vktctl::tr("Stopped by Ctrl+C."); }

QString probeFailureText(const ProbeResult& probe) {
  if (probe.result.outcome == Outcome::Cancelled) return stoppedText();
  return probe.result.message.isEmpty() ? Vktctl::tr("The receiver did not answer the synchronization.")
                                        : probe.result.message;
}

void CliPrompter::information(const QString& text) { err(text); }

void CliPrompter::explain(const QString& cause) { err(cause); }

void CliPrompter::error(const QString& text) { err(text); }

bool CliPrompter::confirm(const QString& text) {
  err(QStringLiteral("%1 %2").arg(text, answerYes ? Vktctl::tr("[answered Yes]") : Vktctl::tr("[answered No]")));
  if (!answerYes) declined = true;
  return answerYes;
}

int Context::connect() {
  link = std::make_unique<Link>(settings);
  session = std::make_unique<Session>(link.get(), &prompter);
  // One operation, then the program ends: when the receiver drops this connection for another program's,
  // taking it back would drop that one in turn. This run gives up instead, and says why.
  link->setGiveUpWhenTaken(true);
  QObject::connect(link.get(), &Link::connectionTaken, session.get(), [this] {
    if (std::exchange(takenSaid, true)) return;
    err(
        Vktctl::tr("The receiver ended the connection right after it was made: another program (vktlink or a "
                   "second vktctl) has probably connected to it; it serves one at a time."));
    session->abortWaits();
  });
  // Any other end is said as what it is: one that stopped answering, or one lost while no exchange ran (the
  // session explains a loss during one).
  QObject::connect(link.get(), &Link::connectionLost, session.get(), [this](LinkLoss why) {
    if (why == LinkLoss::NoAnswer)
      err(Vktctl::tr("The receiver no longer answers."));
    else if (!session->awaitingReply())  // for a running exchange the session says it
      err(linkLostText());
  });
  if (!link->startBlocking()) {
    err(Vktctl::tr("Receiver not reachable at %1:%2").arg(settings.host).arg(settings.port));
    return kUnreachable;
  }
  session->setWlan(true);
  if (Interrupts* i = interrupts()) i->setSession(session.get());
  return kOk;
}

}  // namespace vkt::cli
