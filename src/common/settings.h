#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "common/timing.h"

namespace vkt {

// The receiver's access point address when nothing else is configured.
inline constexpr const char* kDefaultReceiverHost = "192.168.4.1";
inline constexpr std::uint16_t kDefaultReceiverPort = 55555;

// Settings every link client is configured from.
struct LinkSettings {
  QString host = QString::fromLatin1(kDefaultReceiverHost);
  std::uint16_t port = kDefaultReceiverPort;
  int connectTimeoutMs = timing::kConnectTimeoutMs;
  int readTimeoutMs = timing::kReadTimeoutMs;
  bool useNagle = false;

  // Applies VKT_HOST / VKT_PORT from the environment. Returns an error text, empty on success.
  QString applyEnvironment();
  // Validates and applies a port given as text. Returns an error text, empty on success.
  QString setPortText(const QString& text);
};

// Settings for a receiver, or the emulator, at a port of this machine's loopback address.
LinkSettings loopbackSettings(std::uint16_t port);

// The --host and --port options every executable takes; the environment applies first, options win.
void addLinkOptions(QCommandLineParser& parser);
// Also opens the --trace file when given. Returns an error text, empty on success.
QString applyLinkOptions(const QCommandLineParser& parser, LinkSettings& settings);

// The file the window keeps its settings in on Linux: vktlink/vktlink.conf in the user's configuration folder
// (XDG_CONFIG_HOME or ~/.config). Windows keeps them in the registry, unless a file was chosen.
QString settingsFilePath();
// Test hook: the settings of a test run go to a file of its own.
void setSettingsFilePath(const QString& path);
// Whether setSettingsFilePath chose the file (tests do): then it is used on every system.
bool settingsFilePathChosen();

// Test hook: VKT_TIME_SCALE scales every time-out and pause, so that tests of the executables wait out
// a 6 s reply timer in milliseconds. Only the test builds of the executables call it (VKT_TEST_HOOKS);
// the installed programs always run in real time. Returns an error text, empty on success.
QString applyTestTimeScale();

}  // namespace vkt
