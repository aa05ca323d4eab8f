#pragma once

#include <QByteArray>
#include <QString>

namespace vkt::trace {

// An opt-in, timestamped hex log of every command sent and every frame received. Nothing is logged
// unless a file was opened. Called on the GUI thread only.
// Returns an error text, empty on success.
QString open(const QString& path);
void close();
bool enabled();
void sent(const QByteArray& command);
void received(const QByteArray& payload);
void note(const QString& text);

}  // namespace vkt::trace
