#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <optional>

namespace vktsim {

// How the emulated receiver takes an update transfer.
struct UpdateConfig {
  int startReply = 90;        // the answer to a transfer start; -1: silence
  int eraseMs = 800;          // erase time before the acknowledge (scaled like every time-out)
  int progressReplies = 0;    // replies 85 spread over the erase time
  bool eraseAckWithReady = false;  // no erase time: the acknowledge in the same frame as the 90
  // The command after the start numbered answerAtPacket (1-based; name blocks count) is answered
  // with answerWord instead of an acknowledge and ends the transfer. -1 as word: silence.
  int answerAtPacket = 0;
  std::int64_t answerWord = 4;
  // A completed transfer is installed: the status exchange reports these versions from then on.
  std::optional<std::uint8_t> lanVersionAfter;
  std::optional<std::uint16_t> softwareVersionAfter;
};

// What the emulated receiver got from the last transfer.
struct UpdateLog {
  std::uint8_t startCode = 0;  // 0x0C, 0x09 or 0x17; 0 before any transfer
  std::uint32_t size = 0;
  QByteArray nameHeader;       // software image: the 12 bytes of the name blocks
  QByteArray image;            // the file bytes taken from the packets, cut to the announced size
  int packets = 0;             // commands after the start (name blocks and data packets)
  bool complete = false;       // every packet arrived and was acknowledged
  int transfers = 0;           // transfer starts seen
};

// The receiver's running state of a transfer.
struct UpdateSimState {
  bool active = false;
  int generation = 0;         // a stale erase timer does not answer a later transfer
  int blockSequence = 1;      // the counter the next sequence byte must carry
  int nameBlocksLeft = 0;
  std::int64_t packetsLeft = 0;
};

}  // namespace vktsim
