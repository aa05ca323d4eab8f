#pragma once

// Every number the receiver and the program agree on: command bytes, record kinds, reply codes,
// sizes and batch lengths. The product, the emulator, the fuzz targets and the benchmarks all take
// them from here, so a change to the protocol is a change in one place.

#include <cstddef>
#include <cstdint>

namespace vkt {

// ---- Frames --------------------------------------------------------------------------------------
// A receiver frame: a 32-bit little-endian length that counts its own four bytes, then the payload.
inline constexpr std::uint32_t kMinPayload = 4;
inline constexpr std::uint32_t kMaxPayload = 8200;

// ---- Commands: the first byte of what the program sends -------------------------------------------
namespace cmd {
inline constexpr char kSyncRequest = 0x55;      // which image runs (reply 85 or 90)
inline constexpr char kVersionRequest = 0x12;   // the versions (a version record)
inline constexpr char kScanRequest = 0x08;      // display scan: area follows
inline constexpr char kScanCancel = 0x0A;       // ends a running scan
inline constexpr char kContinue = 0x00;         // one per column scanned / per list entry / per batch
inline constexpr char kSlotRead = 0x10;         // the next memory slot
inline constexpr char kSlotWrite = 0x11;        // slot number, two zero bytes, the 256-byte image
inline constexpr char kRecorder = 0x0D;         // followed by one of the recorder sub-commands
inline constexpr char kRecorderList = 0x01;     // the recording list
inline constexpr char kRecorderDownload = 0x02; // one recording, by its one-byte row
inline constexpr char kRecorderUpload = 0x03;   // a .HEX file, size follows
inline constexpr char kSoftwareStart = 0x0C;    // update transfer start: receiver software image
inline constexpr char kLanDriverStart = 0x09;   // update transfer start: LAN driver
inline constexpr std::uint8_t kFirmwareCode = 0x17;  // firmware transfer start and data packets
}  // namespace cmd

// ---- Reply codes the receiver sends in a plain reply ---------------------------------------------
// Only what the receiver sends: the program's own exchange states (waiting, timed out, link lost ...)
// are an ExchangeState of the session, never one of these numbers. The refusal codes 1 to 6 are
// named in update/refusal.h.
namespace reply {
inline constexpr int kAck = 0;
inline constexpr int kNoRecording = 6;  // a download: the receiver has no recording to send
inline constexpr int kSoftware = 85;    // receiver software running; an update's progress tick
inline constexpr int kFactory = 90;     // factory image running; ready for an update
}  // namespace reply

// ---- Generic record codes (low byte of the code word) --------------------------------------------
namespace record {
inline constexpr std::uint8_t kAck = 0;
inline constexpr std::uint8_t kSkipWord = 2;
inline constexpr std::uint8_t kSlot = 16;
inline constexpr std::uint8_t kVersion = 18;
inline constexpr std::uint8_t kSoftware = 85;
inline constexpr std::uint8_t kFactory = 90;
inline constexpr std::uint8_t kSkipPair = 192;
inline constexpr int kSlotRecordSize = 256;
inline constexpr std::size_t kVersionRecordSize = 8;
}  // namespace record

// ---- Recorder page records (low 16 bits of the code word) and their sizes -------------------------
namespace recrec {
inline constexpr std::uint16_t kGripMove = 0x0002;
inline constexpr std::uint16_t kListEntry = 0x010D;
inline constexpr std::uint16_t kHeader = 0x020D;
inline constexpr std::uint16_t kBlock = 0x030D;
inline constexpr std::size_t kGripMoveSize = 4;
inline constexpr std::size_t kListEntrySize = 32;
inline constexpr int kListEntryTextBytes = 28;
inline constexpr std::size_t kHeaderSize = 8;
inline constexpr std::size_t kBlockSize = 4100;
}  // namespace recrec

// ---- Recordings --------------------------------------------------------------------------------
inline constexpr int kRecordingBlockBytes = 4096;
inline constexpr int kRecordingPageBytes = 256;
inline constexpr int kRecordingPagesPerBlock = kRecordingBlockBytes / kRecordingPageBytes;
// A download is acknowledged with one continue byte per batch of this many pages (16 blocks).
inline constexpr std::uint32_t kDownloadBatchPages = 256;
// The download request carries the row in one byte.
inline constexpr int kMaxDownloadRows = 256;

// ---- Recorder upload ---------------------------------------------------------------------------
inline constexpr int kUploadBlockData = 256;
inline constexpr int kUploadBlockSize = 4 + kUploadBlockData;
// One reply is awaited before every group of this many file bytes.
inline constexpr int kUploadGroupBytes = 1024;

// ---- Memory slots ------------------------------------------------------------------------------
inline constexpr int kSlotCount = 63;
inline constexpr int kSlotImageSize = 256;
inline constexpr int kSlotBufferSize = kSlotCount * kSlotImageSize;  // 16128
inline constexpr int kSlotWriteSize = 4 + kSlotImageSize;
// A memory slot record carries only the first 248 bytes of the image.
inline constexpr int kSlotRecordImageBytes = 248;

}  // namespace vkt
