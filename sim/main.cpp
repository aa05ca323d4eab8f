/*
 * Turns command-line options into a configured receiver emulator and serves it on a TCP port until
 * the event loop ends. Values are checked in stages before a port is opened: a bad one ends the
 * program with 2, a failure to listen with 1. The settings are written into the simulator's device
 * through withDevice ahead of start, so the first client already meets them. With --wlan the
 * clients connect to a proxy, which passes their traffic to the simulator on a second port.
 */
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <optional>

#include "hostile_sim.h"
#include "impairedproxy.h"
#include "simulator.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vktsim"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VKT_VERSION));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Emulates a VKT30/VKT31 receiver on a TCP port."));
  parser.addHelpOption();
  parser.addVersionOption();
  // Same settings as the program's: --host/--port, or VKT_HOST/VKT_PORT; here they say where to listen.
  const QString envHost = qEnvironmentVariable("VKT_HOST");
  const QString envPort = qEnvironmentVariable("VKT_PORT");
  // The environment supplies the option's default, so --host beats VKT_HOST, which beats
  // 127.0.0.1. A variable set to an empty text counts as unset.
  parser.addOption({{QStringLiteral("host"), QStringLiteral("listen")},
                    QStringLiteral("Address to listen on (env VKT_HOST; default 127.0.0.1)."), QStringLiteral("addr"),
                    envHost.isEmpty() ? QStringLiteral("127.0.0.1") : envHost});
  parser.addOption({QStringLiteral("port"),
                    QStringLiteral("Port to listen on; 0 picks a free one (env VKT_PORT; default 55555)."),
                    QStringLiteral("n"), envPort.isEmpty() ? QStringLiteral("55555") : envPort});
  parser.addOption({QStringLiteral("sync"),
                    QStringLiteral("Answer to the sync request: 85 (software active) or 90 (factory image)."),
                    QStringLiteral("code"), QStringLiteral("85")});
  parser.addOption({QStringLiteral("lan-version"), QStringLiteral("LAN driver version (hex)."), QStringLiteral("hex"),
                    QStringLiteral("03")});
  parser.addOption({QStringLiteral("ident"), QStringLiteral("Identification field (hex)."), QStringLiteral("hex"),
                    QStringLiteral("0001")});
  parser.addOption({QStringLiteral("software-version"), QStringLiteral("Receiver software version (hex)."),
                    QStringLiteral("hex"), QStringLiteral("012")});
  parser.addOption({QStringLiteral("screen-width"), QStringLiteral("Screen width: 800 (WVGA) or 640 (VGA)."),
                    QStringLiteral("px"), QStringLiteral("800")});
  parser.addOption({QStringLiteral("scan-ahead"),
                    QStringLiteral("Display scan: columns sent ahead of the continue bytes (1..800)."),
                    QStringLiteral("n"), QStringLiteral("1")});
  parser.addOption({QStringLiteral("slot-fault"),
                    QStringLiteral("Memory slots: silent:N, terminal:N, size:N or number:N (read request or slot N)."),
                    QStringLiteral("kind:n")});
  parser.addOption(
      {QStringLiteral("hostile"), QStringLiteral("Recorder list of hostile entries: path pieces, control characters, "
                                                 "overlong texts, 0 and 2^32-1 pages, noise for audio.")});
  parser.addOption({QStringLiteral("several-clients"),
                    QStringLiteral("Serve every connection, each in a session of its own against the same receiver "
                                   "state (default: one client; a new connection closes the older).")});
  parser.addOption({QStringLiteral("first-recording"),
                    QStringLiteral("Size of the first recording of the list in KiB, a multiple of 4 (default 160)."),
                    QStringLiteral("kib")});
  parser.addOption({QStringLiteral("wlan"),
                    QStringLiteral("Serve through a model of a WLAN: a round trip of RTT_MS and at most KBYTES_PER_S "
                                   "each way, or a profile: good (3 ms, 2500 kB/s) or bad (20 ms, 1000 kB/s, jitter, "
                                   "spikes of 100 to 200 ms)."),
                    QStringLiteral("RTT_MS[:KBYTES_PER_S]|good|bad")});
  // Handles --help, --version and unknown options by itself and exits the process there, so the
  // code below does not run in these cases.
  parser.process(app);

  // A failed conversion yields 0, which is a valid port, LAN version and identification, so the
  // flags are what tells "zz" from 0.
  bool ok1 = false, ok2 = false, ok3 = false, ok4 = false, ok5 = false;
  const uint port = parser.value(QStringLiteral("port")).toUInt(&ok1);
  const int sync = parser.value(QStringLiteral("sync")).toInt(&ok2);
  const uint lan = parser.value(QStringLiteral("lan-version")).toUInt(&ok3, 16);
  const uint ident = parser.value(QStringLiteral("ident")).toUInt(&ok4, 16);
  const uint sw = parser.value(QStringLiteral("software-version")).toUInt(&ok5, 16);
  // The upper limits are those of the quint16, uint8_t and uint16_t casts further down. Without
  // them a port of 65536 would be cut to 0 and silently turn into a free port.
  if (!ok1 || port > 65535 || !ok2 || (sync != 85 && sync != 90) || !ok3 || lan > 0xFF || !ok4 || ident > 0xFFFF ||
      !ok5 || sw > 0xFFFF) {
    std::fprintf(stderr, "vktsim: invalid option value\n");
    return 2;
  }

  // Declared ahead of the proxy and so destroyed after it: the proxy's target goes away last.
  vktsim::Simulator sim;
  sim.setSeveralClients(parser.isSet(QStringLiteral("several-clients")));
  sim.withDevice([&](vktsim::SimDevice& d) {
    d.status.syncReply = sync;
    d.status.lanVersion = std::uint8_t(lan);
    d.status.ident = std::uint16_t(ident);
    d.status.softwareVersion = std::uint16_t(sw);
  });
  bool okWidth = false, okAhead = false;
  const int screenWidth = parser.value(QStringLiteral("screen-width")).toInt(&okWidth);
  const int scanAhead = parser.value(QStringLiteral("scan-ahead")).toInt(&okAhead);
  if (!okWidth || (screenWidth != 640 && screenWidth != 800) || !okAhead || scanAhead < 1 || scanAhead > 800) {
    std::fprintf(stderr, "vktsim: invalid option value\n");
    return 2;
  }
  sim.withDevice([&](vktsim::SimDevice& d) {
    d.display.config.screenWidth = screenWidth;
    d.display.config.columnsAhead = scanAhead;
  });
  if (parser.isSet(QStringLiteral("slot-fault"))) {
    bool okFault = false;
    // okFault is read right after the call, so withDevice has to run the lambda before it returns.
    // If the option is repeated, value() gives the last one, so at most one fault is set here.
    sim.withDevice([&](vktsim::SimDevice& d) { okFault = vktsim::applySlotFault(d.memory, parser.value(QStringLiteral("slot-fault"))); });
    if (!okFault) {
      std::fprintf(stderr, "vktsim: invalid slot fault\n");
      return 2;
    }
  }
  // Runs ahead of --first-recording, which takes over the entry and flags of whatever recording
  // then stands first.
  if (parser.isSet(QStringLiteral("hostile"))) sim.withDevice([](vktsim::SimDevice& d) { vktsim::applyHostile(d.recorder); });
  // Takes numeric addresses and looks up no names: "localhost" gives a null address and ends in
  // the error below.
  const QHostAddress addr(parser.value(QStringLiteral("host")));
  if (addr.isNull()) {
    std::fprintf(stderr, "vktsim: invalid listen address\n");
    return 2;
  }
  if (parser.isSet(QStringLiteral("first-recording"))) {
    bool okSize = false;
    const uint kib = parser.value(QStringLiteral("first-recording")).toUInt(&okSize);
    // Blocks are 4 KiB, hence the multiple of 4. The upper limit is 4 GiB: 4194304 KiB are 1048576
    // blocks or 16777216 pages, which fits the 32-bit page count.
    if (!okSize || kib == 0 || kib % 4 != 0 || kib > 4u * 1024 * 1024) {
      std::fprintf(stderr, "vktsim: --first-recording takes a size in KiB, a multiple of 4\n");
      return 2;
    }
    sim.withDevice([&](vktsim::SimDevice& d) {
      const vktsim::SimRecording& first = d.recorder.recordings.first();
      d.recorder.recordings.first() = vktsim::audioRecording(first.entry, first.flags, kib / 4);
    });
  }
  std::optional<vktsim::WlanProfile> wlan;
  if (parser.isSet(QStringLiteral("wlan"))) {
    wlan = vktsim::parseWlanProfile(parser.value(QStringLiteral("wlan")));
    if (!wlan) {
      std::fprintf(stderr, "vktsim: --wlan takes RTT_MS[:KBYTES_PER_S], good or bad\n");
      return 2;
    }
  }
  // Through the WLAN model: the emulator on a loopback port of its own, the model on the one asked for.
  std::unique_ptr<vktsim::ImpairedProxy> proxy;
  quint16 actual = 0;
  if (wlan) {
    // Port 0 lets the system choose. The simulator has to listen first, because the proxy needs
    // the chosen port as its target; if that fails, actual stays 0 and the common error path
    // reports it.
    const quint16 inner = sim.start(0);
    if (inner != 0) {
      proxy = std::make_unique<vktsim::ImpairedProxy>(inner, *wlan);
      actual = proxy->start(quint16(port), addr);
    }
  } else {
    actual = sim.start(quint16(port), addr);
  }
  if (actual == 0) {
    std::fprintf(stderr, "vktsim: cannot listen on %s:%u\n", qPrintable(addr.toString()), port);
    return 1;
  }
  if (wlan)
    std::printf("vktsim listening on %s:%u through a WLAN model: %s\n", qPrintable(addr.toString()), actual,
                qPrintable(vktsim::describeWlanProfile(*wlan)));
  else
    std::printf("vktsim listening on %s:%u\n", qPrintable(addr.toString()), actual);
  // Standard output into a pipe is block-buffered; without the flush a waiting parent process
  // would not see the line, and with --port 0 the port, while the event loop runs.
  std::fflush(stdout);
  return app.exec();
}
