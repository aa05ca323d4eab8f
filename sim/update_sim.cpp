/*
 * Plays the receiver's side of an update: a start command announces a size, an erase phase
 * follows, then packets are checked and acknowledged until none is left. The start handler resets
 * the log and the running state; once the erase is over, takePackets() routes the input to an
 * exclusive handler. Both stages share m_update and updateLog, and the generation counter ties
 * each timer to its transfer.
 */
#include <algorithm>

#include "common/timing.h"
#include "link/framing.h"
#include "simdevice.h"
#include "update/refusal.h"
#include "update/updatepackets.h"

namespace vktsim {

namespace {

constexpr int kMinEraseMs = 20;  // also the least gap between the erase replies

vkt::UpdateTarget targetOf(std::uint8_t startCode) {
  switch (startCode) {
    case vkt::cmd::kSoftwareStart:
      return vkt::UpdateTarget::SoftwareImage;
    case vkt::cmd::kFirmwareCode:
      return vkt::UpdateTarget::Firmware;
    default:
      return vkt::UpdateTarget::LanDriver;
  }
}

}  // namespace

void SimDevice::installUpdate() {
  auto onStart = [this](const QByteArray& cmd) {
    const auto code = std::uint8_t(cmd[0]);
    const auto target = targetOf(code);
    const auto* p = reinterpret_cast<const unsigned char*>(cmd.constData());
    UpdateLog& log = updateLog;
    const int transfers = log.transfers + 1;
    log = UpdateLog{};
    log.transfers = transfers;
    log.startCode = code;
    // The size is the last four bytes, little-endian: bytes 1 to 4 of a 5-byte start, bytes 5 to 8
    // of the 9-byte firmware start.
    log.size = qFromLittleEndian<quint32>(p + cmd.size() - 4);

    UpdateSimState& st = m_update;
    // Raised before any reply, so that even a refused or unanswered start silences the timers of
    // the transfer before it.
    ++st.generation;
    st.active = false;
    if (update.startReply < 0) return;
    if (update.startReply != 90) {
      sendPayload(wordRecord(std::uint32_t(update.startReply)));
      return;
    }
    st.active = true;
    st.blockSequence = target == vkt::UpdateTarget::Firmware ? 2 : 1;
    st.nameBlocksLeft = target == vkt::UpdateTarget::SoftwareImage ? vkt::update::kNameBlocks : 0;
    st.packetsLeft = vkt::dataPacketCount(target, log.size);
    if (update.eraseAckWithReady) {
      takePackets(target);
      sendPayload(wordRecord(90) + wordRecord(0));
      return;
    }
    sendPayload(wordRecord(90));
    const int gen = st.generation;
    // The erase takes its time, as on the receiver (eraseAckWithReady leaves it out).
    const int eraseMs = std::max((update.progressReplies + 1) * kMinEraseMs, vkt::timing::scaledMs(update.eraseMs));
    // With three progress replies and a scaled erase time of 800 ms, they fall at 200, 400 and 600
    // ms and the acknowledge at 800 ms; the shortest erase time for three would be 80 ms.
    for (int i = 1; i <= update.progressReplies; ++i)
      after(eraseMs * i / (update.progressReplies + 1), [this, gen] {
        if (m_update.generation == gen) sendPayload(wordRecord(85));
      });
    after(eraseMs, [this, gen, target] {
      if (m_update.generation != gen || !m_update.active) return;
      if (m_update.nameBlocksLeft == 0 && m_update.packetsLeft == 0) {
        m_update.active = false;
        updateLog.complete = true;
        installed();
      } else {
        // The packet handler must be in place before the acknowledge goes out, since the sender
        // may follow it with a packet at once.
        takePackets(target);
      }
      sendPayload(wordRecord(0));
    });
  };
  setHandler(vkt::cmd::kSoftwareStart, {[](const QByteArray&) { return 5; }, onStart});
  setHandler(vkt::cmd::kLanDriverStart, {[](const QByteArray&) { return 5; }, onStart});
  setHandler(vkt::cmd::kFirmwareCode,
             {[](const QByteArray& b) { return b.size() >= 2 && b[1] == 0x0D ? 9 : 0; }, onStart});
}

void SimDevice::installed() {
  if (update.lanVersionAfter) status.lanVersion = *update.lanVersionAfter;
  if (update.softwareVersionAfter) status.softwareVersion = *update.softwareVersionAfter;
}

// From the erase acknowledge on, every byte belongs to the transfer until its last packet.
void SimDevice::takePackets(vkt::UpdateTarget target) {
  auto length = [this, target](const QByteArray&) {
    return m_update.nameBlocksLeft > 0 ? 1 + vkt::update::kGroupFileBytes : vkt::dataPacketSize(target);
  };
  auto handle = [this, target](const QByteArray& cmd) {
    UpdateSimState& st = m_update;
    UpdateLog& log = updateLog;
    ++log.packets;
    auto finish = [&](std::int64_t word) {
      st.active = false;
      ++st.generation;
      setExclusive(std::nullopt);
      if (word >= 0) sendPayload(wordRecord(std::uint32_t(word)));
    };
    if (update.answerAtPacket == log.packets) return finish(update.answerWord);

    // Check every sequence byte; a wrong one is a data failure.
    bool ok = true;
    // The counter runs on from the name blocks into the data packets; after a mismatch it stands
    // still, because ok short-circuits the comparison.
    auto expect = [&](char c) { ok = ok && std::uint8_t(c) == vkt::sequenceByte(st.blockSequence++); };
    if (st.nameBlocksLeft > 0) {
      expect(cmd[0]);
      log.nameHeader.append(cmd.mid(1));
      --st.nameBlocksLeft;
    } else if (target == vkt::UpdateTarget::SoftwareImage) {
      for (int g = 0; g < vkt::update::kGroupsPerPacket; ++g) {
        // Each group is a sequence byte and four file bytes: group 2 has its sequence byte at 10
        // and its data at 11 to 14.
        expect(cmd[g * 5]);
        log.image.append(cmd.mid(g * 5 + 1, 4));
      }
      --st.packetsLeft;
    } else {
      // A firmware packet starts with the command code, which moves the sequence byte to 1 and the
      // data to 2 onward.
      const int skip = target == vkt::UpdateTarget::Firmware ? 1 : 0;
      ok = !skip || std::uint8_t(cmd[0]) == vkt::cmd::kFirmwareCode;
      expect(cmd[skip]);
      log.image.append(cmd.mid(skip + 1));
      --st.packetsLeft;
    }
    if (!ok) return finish(vkt::NACK_RX_Data);
    if (st.nameBlocksLeft == 0 && st.packetsLeft == 0) {
      log.image.truncate(log.size);
      log.complete = true;
      // Done before the last acknowledge, so a status exchange that follows it already reports the
      // new versions.
      installed();
      return finish(0);
    }
    sendPayload(wordRecord(0));
  };
  setExclusive(CommandHandler{length, handle});
}

}  // namespace vktsim
