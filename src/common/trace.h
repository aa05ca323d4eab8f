#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLoggingCategory>
#include <QString>

namespace vkt {

// One logging category per module, all off by default. --trace FILE turns them on and writes what
// they log to FILE (trace::open). vkt.link carries the protocol trace: every command sent, every frame
// received, connects and disconnects.
Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
Q_DECLARE_LOGGING_CATEGORY(lcDisplay)
Q_DECLARE_LOGGING_CATEGORY(lcRecorder)
Q_DECLARE_LOGGING_CATEGORY(lcMemory)
Q_DECLARE_LOGGING_CATEGORY(lcSpectrum)

}  // namespace vkt

namespace vkt::trace {

// Opens FILE for appending, installs the message handler that writes the vkt.* categories into it
// (each line timestamped) and turns their debug messages on. Returns an error text, empty on success.
QString open(const QString& path);
// Turns the categories off again, puts the previous message handler back and closes the file.
void close();

// The protocol trace, through vkt.link: nothing is formatted while it is off.
void sent(const QByteArray& command);
void received(QByteArrayView payload);
void note(const QString& text);

}  // namespace vkt::trace
