/*
 * Appends time-stamped lines to one shared log file that open() sets and close() clears; while
 * none is set, the logging calls return without writing.
 */
#include "link/trace.h"

#include <QDateTime>
#include <QFile>
#include <memory>

namespace vkt::trace {

namespace {
std::unique_ptr<QFile> g_file;

void line(const char* dir, const QByteArray& bytes) {
  if (!g_file) return;
  const QByteArray stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8();
  // One received byte 55 gives "RX     1  55" after the stamp.
  g_file->write(stamp + ' ' + dir + ' ' + QByteArray::number(bytes.size()).rightJustified(5) + "  " +
                bytes.toHex(' ') + '\n');
  // Flushed per line, so lines already logged survive a crash of the program.
  g_file->flush();
}
}  // namespace

QString open(const QString& path) {
  auto f = std::make_unique<QFile>(path);
  if (!f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
    return QStringLiteral("cannot open trace file %1: %2").arg(path, f->errorString());
  // Replaced only after the new file opened: a failed open() leaves a running trace going.
  g_file = std::move(f);
  return {};
}

void close() { g_file.reset(); }

bool enabled() { return bool(g_file); }

void sent(const QByteArray& command) { line("TX", command); }

void received(const QByteArray& payload) { line("RX", payload); }

void note(const QString& text) {
  if (!g_file) return;
  g_file->write(QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + " -- " + text.toUtf8() + '\n');
  g_file->flush();
}

}  // namespace vkt::trace
