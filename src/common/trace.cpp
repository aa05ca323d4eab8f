/*
 * Routes Qt's log messages through one process-wide handler that copies the vkt.* categories into
 * a trace file. open() installs the handler and then enables the debug messages; sent(),
 * received() and note() log to lcLink and reach the file through that handler. The file pointer
 * and the handler in place before are shared state, and a mutex guards writes and the exchange of
 * the file.
 */
#include "common/trace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <memory>

namespace vkt {

Q_LOGGING_CATEGORY(lcLink, "vkt.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUpdate, "vkt.update", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDisplay, "vkt.display", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRecorder, "vkt.recorder", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMemory, "vkt.memory", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSpectrum, "vkt.spectrum", QtWarningMsg)

}  // namespace vkt

namespace vkt::trace {

namespace {

constexpr char kPrefix[] = "vkt.";

// The open trace file; messages may come from any thread.
struct TraceFile {
  QMutex mutex;
  std::unique_ptr<QFile> file;
  QtMessageHandler previous = nullptr;
  // At exit the old handler goes back first; the file member is destroyed only after this body.
  ~TraceFile() {
    if (file) qInstallMessageHandler(previous);
  }
};

TraceFile& traceFile() {
  static TraceFile t;
  return t;
}

// Link lines as they are: "TX ...", "RX ...", "-- note". Other modules' lines read as notes that name
// their module.
void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  TraceFile& t = traceFile();
  // The size without the terminating zero, 4, compares just the prefix, so "vkt.link" matches.
  const bool ours = context.category && qstrncmp(context.category, kPrefix, sizeof kPrefix - 1) == 0;
  if (ours) {
    QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ';
    // Skips the 4 prefix characters: "vkt.display" gives "-- display: ".
    if (qstrcmp(context.category, "vkt.link") != 0) line += "-- " + QByteArray(context.category + 4) + ": ";
    line += message.toUtf8() + '\n';
    const QMutexLocker lock(&t.mutex);
    if (t.file) {
      t.file->write(line);
      t.file->flush();
    }
    // Debug and info lines end here; warnings and worse also go on to the previous handler.
    if (type == QtDebugMsg || type == QtInfoMsg) return;
  }
  if (t.previous) t.previous(type, context, message);
}

// "TX     2  0d 01": the direction, the size and the bytes.
void frame(const char* direction, QByteArrayView bytes) {
  qCDebug(lcLink).noquote() << direction
                            << QByteArray::number(bytes.size()).rightJustified(5) + "  " +
                                   bytes.toByteArray().toHex(' ');
}

}  // namespace

QString open(const QString& path) {
  auto f = std::make_unique<QFile>(path);
  if (!f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
    return QCoreApplication::translate("LinkOptions", "cannot open trace file %1: %2").arg(path, f->errorString());
  TraceFile& t = traceFile();
  {
    const QMutexLocker lock(&t.mutex);
    const bool installed = bool(t.file);
    t.file = std::move(f);
    // With the handler already installed only the file changes. Installing again would store
    // handler() as its own predecessor, and forwarding would recurse without end.
    if (installed) return {};
  }
  t.previous = qInstallMessageHandler(handler);
  QLoggingCategory::setFilterRules(QStringLiteral("vkt.*.debug=true"));
  return {};
}

void close() {
  TraceFile& t = traceFile();
  if (!t.file) return;
  QLoggingCategory::setFilterRules(QString());
  qInstallMessageHandler(t.previous);
  const QMutexLocker lock(&t.mutex);
  t.file.reset();
}

void sent(const QByteArray& command) { frame("TX", command); }

void received(QByteArrayView payload) { frame("RX", payload); }

void note(const QString& text) { qCDebug(lcLink).noquote() << "--" << text; }

}  // namespace vkt::trace
