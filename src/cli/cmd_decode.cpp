/*
 * Turns a saved raw recording into a WAV, bitmap or raw-word file without connecting to a
 * receiver. The format byte decides the kind of output; options, names and paths are checked
 * against it before the output is opened. The input is then read in chunks of whole blocks, which
 * go through the decoder or, for raw words, straight to the output file. A SigMF pair, if asked
 * for, is made last from the finished file. Saved paths go to standard output and messages to
 * stderr, while the exit code tells refused or unreadable input (kUsage) from failed writing
 * (kFailed) and Ctrl+C (kCancelled).
 */
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "cli/interrupt.h"
#include "cli/recorder_cli.h"
#include "common/fileidentity.h"
#include "common/streamfile.h"
#include "common/writefully.h"
#include "display/bmpfile.h"
#include "display/displayimage.h"
#include "recorder/decoder.h"
#include "signal/sigmf.h"

namespace vkt::cli {

namespace {

// Decimal or 0x-hexadecimal, 0 to 255.
bool parseFlags(const QString& text, std::uint8_t* flags) {
  bool ok = false;
  // The base is given explicitly, so a leading zero does not mean octal: "010" is 10, while "0x10"
  // and "0X10" are 16.
  const uint v =
      text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16) : text.toUInt(&ok, 10);
  // The range is checked on the wide value, before the cast: 256 would otherwise become 0 and pass
  // as a valid format byte. On failure *flags is left as it was.
  if (!ok || v > 255) return false;
  *flags = std::uint8_t(v);
  return true;
}

}  // namespace

// Offline: turns a raw copy (.HEX, as a download with decoding off saves it) into what a download
// with decoding on produces for the same format byte.
int cmdDecode(Context&, const Args& args) {
  std::uint8_t flags = 0;
  if (!parseFlags(args.value("flags"), &flags))
    return args.usageError(
        Vktctl::tr("--flags takes a format byte 0..255, decimal or 0x-hex, not %1").arg(args.value("flags")));
  const QString inPath = args.positional().first();
  const QString outPath = args.value("output");
  if (outPath.isEmpty() || QFileInfo(outPath).isDir())
    return args.usageError(Vktctl::tr("-o names a folder: give the output file's name"));
  const bool sigmf = args.isSet("sigmf");
  SigmfInfo pairInfo;
  // sigmfOptions() reports its own usage error and leaves the exit code in rc, so nothing more is
  // printed here.
  if (int rc = kOk; !sigmfOptions(args, &pairInfo, &rc)) return rc;
  if (!sigmf && (args.isSet("datatype") || args.isSet("sha512")))
    return args.usageError(Vktctl::tr("--datatype and --sha512 go with --sigmf"));

  const RecordingFormat format = recordingFormat(flags);
  const bool image = blockOperation(flags, true) == BlockOperation::DrawImage;
  // A name never promises what the file does not hold.
  const QString suffix = QFileInfo(outPath).suffix().toLower();
  const bool audio = format == RecordingFormat::Audio || format == RecordingFormat::AudioBit5;
  // Only .wav and .bmp are held to the format, in either case of letters; another suffix, or none,
  // is accepted for every format.
  if (suffix == QLatin1String("wav") && !audio)
    return args.usageError(Vktctl::tr("format byte 0x%1 is %2, not audio: name the output otherwise than .WAV")
                               .arg(flags, 2, 16, QLatin1Char('0'))
                               .arg(image ? Vktctl::tr("a screen image") : Vktctl::tr("raw 32-bit words")));
  if (suffix == QLatin1String("bmp") && !image)
    return args.usageError(Vktctl::tr("format byte 0x%1 is no screen image: name the output otherwise than .BMP")
                               .arg(flags, 2, 16, QLatin1Char('0')));
  if (sigmf && !audio)
    return args.usageError(Vktctl::tr("--sigmf: format byte 0x%1 is no audio; only audio recordings have samples "
                                      "for SDR software")
                               .arg(flags, 2, 16, QLatin1Char('0')));

  // Nothing written may land on the input, nor the pair on the WAV: files are compared, not spellings.
  // A pipe or a device is refused before it is opened (an open could wait forever).
  if (const QString why = notARegularFile(inPath); !why.isEmpty()) {
    err(Vktctl::tr("decode: cannot read %1: %2").arg(inPath, why));
    return kUsage;
  }
  QStringList outputs{outPath};
  // The pair's names derive from the output's name, so they join the list here and pass the same
  // checks as the output itself.
  if (sigmf) outputs << sigmfDataPath(outPath) << sigmfMetaPath(outPath);
  if (const int rc = refuseSpecialOutputs(QStringLiteral("decode"), outputs); rc != kOk) return rc;
  for (const QString& o : outputs) {
    if (sameFile(o, inPath)) {
      err(Vktctl::tr("decode: %1 would be written over the input %2; nothing was written").arg(o, inPath));
      return kUsage;
    }
  }
  if (sigmf) {
    if (const QString why = sigmfCollision(outPath); !why.isEmpty()) {
      err(Vktctl::tr("decode: %1; nothing was written").arg(why));
      return kUsage;
    }
  }

  QFile in(inPath);
  if (!in.open(QIODevice::ReadOnly)) {
    err(Vktctl::tr("decode: cannot read %1: %2").arg(inPath, in.errorString()));
    return kUsage;
  }
  // Only whole blocks are decoded. A file of three blocks and 10 bytes gives blocks = 3 and
  // leftOver = 10; the 10 bytes are reported at the end and do not change the exit code.
  const qint64 blocks = in.size() / kRecordingBlockBytes;
  const qint64 leftOver = in.size() % kRecordingBlockBytes;
  if (blocks == 0) {
    err(Vktctl::tr("decode: %1 holds no whole block of %2 bytes (%3 bytes in all); nothing was written")
            .arg(inPath)
            .arg(kRecordingBlockBytes)
            .arg(in.size()));
    return kUsage;
  }
  // The decoder's header takes the page count as 32 bits; a larger product would be cut short by
  // the cast further down.
  if (blocks * kRecordingPagesPerBlock > qint64(UINT32_MAX)) {
    err(Vktctl::tr("decode: %1 is larger than any recording can be").arg(inPath));
    return kUsage;
  }
  if (format == RecordingFormat::AudioBit5)
    err(Vktctl::tr("decode: format byte 0x%1 names no known layout; decoding it as audio at %2 samples/s")
            .arg(flags, 2, 16, QLatin1Char('0'))
            .arg(sampleRate(flags)));

  StreamFile file(outPath);
  // For a screen image this file stays unopened: the decoder draws into picture, and saveBmpFile()
  // writes the bitmap after the last block.
  if (!image && !file.open(QIODevice::WriteOnly)) {
    err(Vktctl::tr("decode: cannot write %1: %2").arg(outPath, file.errorString()));
    return kFailed;
  }
  DisplayImage picture;
  RecordingDecoder decoder(&file, &picture, true, args.isSet("swap"));
  // The saved copy of a raw-word recording is already word-reversed, as decoding would make it:
  // its blocks go out as they are.
  const bool asIs = format == RecordingFormat::RawWords;
  bool ok = asIs || decoder.header(flags, std::uint32_t(blocks * kRecordingPagesPerBlock));

  // Small enough that a chunk and its decoded frames stay in the processor's caches.
  constexpr qint64 kChunkBlocks = 64;
  // The buffer starts uninitialized, which is fine because a read must fill all the bytes asked
  // for before any are used.
  const auto chunk = std::make_unique_for_overwrite<char[]>(std::size_t(kChunkBlocks * kRecordingBlockBytes));
  for (qint64 done = 0; ok && done < blocks;) {
    // The last chunk may be smaller: 150 blocks go as 64, 64 and 22.
    const qint64 want = std::min(kChunkBlocks, blocks - done);
    if (in.read(chunk.get(), want * kRecordingBlockBytes) != want * kRecordingBlockBytes) {
      err(Vktctl::tr("decode: cannot read %1: %2").arg(inPath, in.errorString()));
      return kUsage;
    }
    if (asIs)
      ok = writeFully(file, chunk.get(), want * kRecordingBlockBytes);
    else
      ok = decoder.blocks(reinterpret_cast<const std::uint8_t*>(chunk.get()), std::size_t(want));
    done += want;
    progressLine().showPercent(Vktctl::tr("decode"), done, blocks);
    // Lets a Ctrl+C be seen; the output is then not written at all.
    QCoreApplication::processEvents();
    if (Interrupts::stopped()) {
      err(Vktctl::tr("Stopped by Ctrl+C: %1 was not written.").arg(outPath));
      return kCancelled;
    }
  }
  progressLine().clear();

  QString error;
  if (image) {
    ok = saveBmpFile(picture, outPath, &error);
  } else {
    // The order matters: finish() may still have to complete the output, so commit() comes after
    // it, and an earlier failure skips both. Returning without commit() is also how a stopped run
    // leaves no output.
    ok = ok && decoder.finish() && file.commit();
    if (!ok) error = file.errorString();
  }
  if (!ok) {
    err(Vktctl::tr("decode: cannot write %1: %2").arg(outPath, error));
    return kFailed;
  }

  if (leftOver)
    err(Vktctl::tr("decode: %1 bytes after the last whole block of %2 bytes were left over")
            .arg(leftOver)
            .arg(kRecordingBlockBytes));
  if (decoder.state().ambiguousLayoutBlocks)
    err(Vktctl::tr("decode: format byte 0x%1 sets both layout bits 2 and 0; bit 0 was ignored")
            .arg(flags, 2, 16, QLatin1Char('0')));
  const QString kind = image                                 ? Vktctl::tr("bitmap")
                       : format == RecordingFormat::RawWords ? Vktctl::tr("raw words")
                                                             : QStringLiteral("WAV");
  outFile(outPath);
  err(Vktctl::tr("%1: %2 blocks decoded, %3").arg(outPath).arg(blocks).arg(kind));
  // The pair is built from outPath, so this must follow the commit. If it fails or is stopped, the
  // decoded file stays and its path has already been printed; only the exit code and the last
  // message tell of the missing pair.
  if (sigmf) {
    pairInfo.swapped = args.isSet("swap");
    pairInfo.description = describeRecordingName(inPath);
    // The input's name is asked first; the output's name serves only when the input's yields no
    // description.
    if (pairInfo.description.isEmpty()) pairInfo.description = describeRecordingName(outPath);
    // The callback runs the event loop so that a Ctrl+C is noticed, then returns false to end the
    // writing, which comes back as Outcome::Cancelled.
    const Result pair = writeSigmf(outPath, pairInfo, [](qint64 done, qint64 total) {
      progressLine().showPercent(Vktctl::tr("sigmf"), done, total);
      QCoreApplication::processEvents();
      return !Interrupts::stopped();
    });
    progressLine().clear();
    if (pair.outcome == Outcome::Cancelled) {
      err(Vktctl::tr("Stopped by Ctrl+C: %1 was not written.").arg(sigmfDataPath(outPath)));
      return kCancelled;
    }
    if (!pair.ok()) {
      err(Vktctl::tr("decode: %1").arg(pair.message));
      return kFailed;
    }
    // Both paths are printed only once the whole pair is written, so a script reading standard
    // output gets no name of an unfinished file.
    outFile(sigmfDataPath(outPath));
    outFile(sigmfMetaPath(outPath));
  }
  return kOk;
}

}  // namespace vkt::cli
