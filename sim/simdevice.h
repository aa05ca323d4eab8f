#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <cstdint>
#include <functional>
#include <optional>

#include "display_sim.h"
#include "memory_sim.h"
#include "recorder_sim.h"
#include "update_sim.h"

namespace vkt {
enum class UpdateTarget;
}

namespace vktsim {

// What the emulated receiver answers to the status exchange.
struct StatusConfig {
  bool answerSync = true;
  int syncReply = 85;  // 85 receiver software active, 90 factory image active
  bool answerVersion = true;
  std::uint8_t lanVersion = 0x03;
  std::uint16_t ident = 0x0001;
  std::uint16_t softwareVersion = 0x012;
};

// The receiver's side of the protocol, without sockets: bytes in (commands), frame payloads out.
// Feature files install their command handlers; a handler learns how long its command is from the
// bytes buffered so far. Lives on the emulator's thread.
class SimDevice {
 public:
  using PayloadSender = std::function<void(const QByteArray& payload)>;
  using Scheduler = std::function<void(int ms, std::function<void()>)>;

  struct CommandHandler {
    // Length of the command starting at buffered[0]; 0 while more bytes are needed to tell.
    std::function<int(const QByteArray& buffered)> length;
    std::function<void(const QByteArray& command)> handle;
  };

  SimDevice();

  void setSender(PayloadSender s) { m_send = std::move(s); }
  void setScheduler(Scheduler s) { m_schedule = std::move(s); }
  // Told of every complete command before it is handled (the emulator's log for tests).
  void setCommandObserver(std::function<void(const QByteArray&)> f) { m_observer = std::move(f); }

  // Bytes from the client.
  void receive(const char* data, qsizetype size);
  // A new connection: a partly received command is forgotten.
  void resetConnection() {
    m_pending.clear();
    m_exclusive.reset();  // an exchange in progress ends with its connection
    ++m_update.generation;
  }

  // The running state of one client's exchanges: a partly received command, the exchange in progress and
  // the generations its timers check. An emulator serving several clients keeps one per connection and puts
  // it in place before that connection's bytes or timers are handled; everything else (slots, recordings,
  // screen, faults, logs) is the one device they share.
  struct Session {
    QByteArray pending;
    std::optional<CommandHandler> exclusive;
    UpdateSimState update;
    DisplaySimState display;
    int memoryRequests = 0;
    RecorderSim::Mode recorderMode = RecorderSim::Mode::Idle;
    int recorderNextEntry = 0;
    int recorderCurrent = -1;
    std::uint32_t recorderNextBlock = 0;
    std::uint32_t recorderTotalBlocks = 0;
    std::function<QByteArray(std::uint32_t)> recorderMaker;
    std::uint32_t recorderUploadBlocksLeft = 0;
  };
  // Takes the running session out (the device is left with a fresh one) and puts one in.
  Session takeSession();
  void putSession(Session s);

  void setHandler(std::uint8_t code, CommandHandler h) { m_handlers[code] = std::move(h); }
  // While set, every byte goes to this handler regardless of its first byte (for exchanges whose
  // blocks carry no command code).
  void setExclusive(std::optional<CommandHandler> h) { m_exclusive = std::move(h); }

  void sendPayload(const QByteArray& payload) {
    if (m_send) m_send(payload);
  }
  void after(int ms, std::function<void()> f) {
    if (m_schedule) m_schedule(ms, std::move(f));
  }

  // Scripted answers: the next command with this code is answered with these payloads (one frame
  // each) instead of its normal answer. An empty list means: stay silent.
  void scriptReply(std::uint8_t code, QList<QByteArray> payloads) { m_scripted[code].append(payloads); }

  StatusConfig status;
  MemorySim memory;
  RecorderSim recorder;
  DisplaySim display;
  UpdateConfig update;
  UpdateLog updateLog;

  // Every complete command received, in order.
  const QList<QByteArray>& commands() const { return m_commands; }
  // What the logs of commands and bytes keep at most: a demo receiver left running for hours (a live screen
  // sends 800 continue bytes a picture) keeps the newest, a test sees everything it sent.
  static constexpr qsizetype kCommandLogLimit = 100000;
  static constexpr qsizetype kByteLogLimit = qsizetype(32) << 20;
  void clearCommands() { m_commands.clear(); }

 private:
  void installStatus();
  void installUpdate();
  void takePackets(vkt::UpdateTarget target);
  // A transfer was completed: what it installed takes effect.
  void installed();

  PayloadSender m_send;
  Scheduler m_schedule;
  std::function<void(const QByteArray&)> m_observer;
  QByteArray m_pending;
  QMap<std::uint8_t, CommandHandler> m_handlers;
  std::optional<CommandHandler> m_exclusive;
  QMap<std::uint8_t, QList<QByteArray>> m_scripted;
  QList<QByteArray> m_commands;
  UpdateSimState m_update;
};

// A version reply record as the receiver sends it.
QByteArray versionReplyRecord(std::uint8_t lan, std::uint16_t ident, std::uint16_t software);
QByteArray wordRecord(std::uint32_t word);

}  // namespace vktsim
