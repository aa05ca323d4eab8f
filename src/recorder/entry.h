#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

#include "link/wire.h"

namespace vkt {

// A list entry as the receiver sends it (up to 28 8-bit characters), read by character positions
// relative to the type code: the type code stands at position 7 when character 6 is a blank, else at
// position 6 (1-based).

// The entry text of a list entry record (32 bytes): up to the first NUL, at most 28 bytes, 8-bit
// characters. An empty text becomes a single blank, as the grid stores it.
QString entryTextFromRecord(const unsigned char* record);

// 1-based position of the type code.
int typeCodePosition(const QString& entry);
// The two characters of the type code. An entry that ends inside the type code is padded with blanks
// (a trailing blank of "S " or "T " may be all that is missing); one that ends before it gives "".
QString typeCode(const QString& entry);
// The frequency piece of the file name: from position t+10 on, leading blanks and every comma removed.
QString frequencyText(const QString& entry);
// The caption of the decode check box for this entry: "Decompress to BMP" for a type code starting
// with S, "Save to TXT" for T, "Decompress to WAV" otherwise. Null for an empty entry (the caption
// stays as it is).
QString decodeCaptionFor(const QString& entry);

// A screen recording that is being decoded goes to the Display Copy picture, not to a file (unless the
// receiver sends something other than an image).
bool goesToDisplayCopy(const QString& entry, bool decode);

// The download's file name (without folder) for the entry in `row` (0-based): "File<row+1>_", the
// sample rate for audio type codes, the frequency, "Hz" and the extension; for a screen recording
// being decoded only "File<row+1>_". The receiver's text can put nothing into the name but ASCII
// letters, digits, '.', '-' and '_', so the name never holds a path separator or control character.
QString downloadFileName(int row, const QString& entry, bool decode);

// "File<row+1>_", the sample rate for audio type codes, the frequency and "Hz": the download's file
// name without its extension.
QString downloadBaseName(int row, const QString& entry);
// The extension for what a recording holds, as the format byte of its header tells: ".HEX" for the
// undecoded bytes; with decoding on, ".WAV" for audio, ".BMP" for a screen image, and for raw 32-bit
// words ".TXT" on a text entry and ".HEX" on any other.
QString contentExtension(const QString& entry, bool decode, std::uint8_t flags);
// The name a download is saved under once its header has told what it holds: a file's extension
// always says what is in it, whatever the type code promised (raw words from an audio entry are no
// WAV file; a screen entry that sends audio gets a whole name).
QString savedFileName(int row, const QString& entry, bool decode, std::uint8_t flags);
// The bitmap of a screen recording, where no Display Copy page shows it (vktctl).
QString screenImageFileName(int row, const QString& entry);

// The full path of `fileName` inside `folder`; empty when the result would not lie directly in it.
QString targetPathIn(const QString& folder, const QString& fileName);

}  // namespace vkt
