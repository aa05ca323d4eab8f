/*
 * Works out where a link client connects by layering values: built-in defaults, then environment
 * variables, then command-line options. Each layer overwrites only what it was given, so the call
 * order inside applyLinkOptions is what sets the precedence. The first error text ends the
 * sequence. The settings file path is separate state, one process-wide string that overrides the
 * standard location while it is not empty.
 */
#include "common/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "common/trace.h"

namespace vkt {

namespace {
// Exists only to give the free functions below a translation context.
class LinkOptions {
  Q_DECLARE_TR_FUNCTIONS(LinkOptions)
};
}  // namespace

QString LinkSettings::setPortText(const QString& text) {
  bool ok = false;
  // Parsing into a wider type lets the range check see the real number: 70000 is refused here,
  // where a direct cast to 16 bits would turn it into 4464.
  const uint v = text.trimmed().toUInt(&ok);
  if (!ok || v == 0 || v > 65535) return LinkOptions::tr("invalid port: %1").arg(text);
  port = std::uint16_t(v);
  return {};
}

QString LinkSettings::applyEnvironment() {
  const QString h = qEnvironmentVariable("VKT_HOST");
  if (!h.trimmed().isEmpty()) host = h.trimmed();
  const QString p = qEnvironmentVariable("VKT_PORT");
  if (!p.trimmed().isEmpty()) {
    // The host has already been applied at this point, so a bad port can leave the settings partly
    // changed.
    const QString err = setPortText(p);
    if (!err.isEmpty()) return QStringLiteral("VKT_PORT: ") + err;
  }
  return {};
}

LinkSettings loopbackSettings(std::uint16_t port) {
  LinkSettings s;
  s.host = QStringLiteral("127.0.0.1");
  s.port = port;
  return s;
}

void addLinkOptions(QCommandLineParser& parser) {
  parser.addOption(
      {QStringLiteral("host"),
       LinkOptions::tr("Receiver address (env VKT_HOST; default %1).").arg(QLatin1String(kDefaultReceiverHost)),
       QStringLiteral("addr")});
  parser.addOption({QStringLiteral("port"),
                    LinkOptions::tr("Receiver TCP port (env VKT_PORT; default %1).").arg(kDefaultReceiverPort),
                    QStringLiteral("n")});
  parser.addOption({QStringLiteral("trace"),
                    LinkOptions::tr("Append a timestamped hex log of every command and frame to this file."),
                    QStringLiteral("file")});
}

namespace {
// A function-local static is built on first use, so callers don't depend on the initialization
// order of globals.
QString& settingsFileOverride() {
  static QString path;
  return path;
}
}  // namespace

QString settingsFilePath() {
  if (!settingsFileOverride().isEmpty()) return settingsFileOverride();
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
      .filePath(QStringLiteral("vktlink/vktlink.conf"));
}

void setSettingsFilePath(const QString& path) { settingsFileOverride() = path; }

bool settingsFilePathChosen() { return !settingsFileOverride().isEmpty(); }

QString applyTestTimeScale() {
  const QString scale = qEnvironmentVariable("VKT_TIME_SCALE");
  if (scale.isEmpty()) return {};
  bool ok = false;
  const double v = scale.toDouble(&ok);
  if (!ok || v <= 0) return LinkOptions::tr("VKT_TIME_SCALE: invalid value %1").arg(scale);
  timing::setScale(v);
  return {};
}

QString applyLinkOptions(const QCommandLineParser& parser, LinkSettings& settings) {
  // A malformed VKT_PORT ends the call here, even when a valid --port was given.
  QString err = settings.applyEnvironment();
  if (!err.isEmpty()) return err;
  if (parser.isSet(QStringLiteral("host"))) {
    const QString h = parser.value(QStringLiteral("host")).trimmed();
    if (h.isEmpty()) return LinkOptions::tr("empty host address");
    settings.host = h;
  }
  if (parser.isSet(QStringLiteral("port"))) {
    err = settings.setPortText(parser.value(QStringLiteral("port")));
    if (!err.isEmpty()) return err;
  }
  // Comes last, so a rejected host or port neither creates a trace file nor installs the message
  // handler.
  if (parser.isSet(QStringLiteral("trace"))) return trace::open(parser.value(QStringLiteral("trace")));
  return {};
}

}  // namespace vkt
