// The tokenizer every import text is read with: QIE records, bare point
// lines, GENERATE coordinate and attribute files and search collection
// files. Characters come from a BufferedFile in 2000-byte chunks; each
// stream has its own reader state with its last token, so the .DAT of a
// GENERATE set never disturbs the coordinate file it belongs to.
#pragma once
#include "resources/resource.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/memory/status.h"

enum ImportTokenKind : i32 {
  kTokenError = 0,   // an alert was already shown, or a character starting no token
  kTokenOpen = 1,    // "{"
  kTokenClose = 2,   // "}" or END
  kTokenNumber = 3,  // number, keyword or colour text
  kTokenString = 4,  // text between double quotes
  kTokenSignature = 5,
  kTokenEOF = 6
};

enum : i32 {
  kImportChunkSize = 2000,
  kImportTokenTextSize = 1000,  // 999 characters and the terminator
  kImportNumberLength = 100,
  kImportFieldSize = 100,  // a field holds at most 99 characters
};

struct ImportReader {
  BufferedFile* file;
  u8 chunk[kImportChunkSize];
  i32 fill;        // bytes in the chunk
  i32 position;    // next byte of the chunk
  i32 consumed;    // file bytes read into chunks so far
  i32 length;      // file length, for the percentage
  i32 pushedChar;  // -1 none
  i32 pushedKind;  // 0 none
  i32 lastChar;    // the character read last, so CR LF counts as one line
  i32 polls;       // 1: new chunks poll the progress dialog
  i32 polledPercent;  // the percentage the last poll showed, -1 none
  u32 polledAt;       // the tick of the last poll
  // The last token and where the reading stands: read by the readers,
  // changed only by the functions below.
  char tokenText[kImportTokenTextSize];
  i32 tokenLong;
  double tokenFloat;
  // The value in millionths of a degree, rounded down exactly from the text
  // (never through a binary fraction), pinned to +-2^40; valid for kind 3.
  i64 tokenMicro;
  i32 lineCount;   // line breaks passed; messages show it + 1
  i32 stopped;     // a confirmed Stop in the progress dialog (a polling reader)
  i32 alertCount;  // import error alerts shown for this reader
  const ImportReader* lines;  // the reader whose line messages name; null: this one
  const char* fileName;       // the file messages name beside the line; null: none
};

// Starts reading the file from its current position, at line 1 and with
// no token read; with polls the progress dialog is polled as chunks come in.
void BeginImportReader(ImportReader* reader, BufferedFile* file, i32 polls);
// Messages about what the reader reads name the other reader's line (a
// GENERATE .DAT's fields belong to its coordinate file's line).
void TakeImportLinesFrom(ImportReader* reader, const ImportReader* lines);

// Next character, or -39 at the end of the file, or another failure status.
// A character of the chunk in hand is taken here, without a call: the
// readers take every character of a file one by one.
i32 GetImportCharAfterChunk(ImportReader* reader);
inline i32 GetImportChar(ImportReader* reader) {
  if (reader->pushedChar >= 0 || !reader->file || reader->position >= reader->fill)
    return GetImportCharAfterChunk(reader);
  const i32 c = reader->chunk[reader->position++];
  reader->lastChar = c;
  return c;
}
void UngetImportChar(ImportReader* reader, i32 c);  // a NUL cannot be pushed back
// The next token; with comma, a comma separates too.
i32 GetImportToken(ImportReader* reader, i32 comma);
void UngetImportToken(ImportReader* reader, i32 kind);
// The rest of the line up to and including its CR or LF (at most count
// characters; the break itself counts as a line). The characters stored.
i32 ReadImportLine(ImportReader* reader, char* buffer, i32 count);

// Reads one field into the token text: GENERATE .DAT fields are separated
// by blanks, tabs, commas and line breaks; bare point fields by tabs, a
// line break ending the record. Kind 3 or 4 as wanted, 6 at end, 0 failed;
// a wanted number's value (keyword or decimal) is in tokenLong.
i32 ReadImportField(ImportReader* reader, i32 wantedKind, i32 generate);

// The stop alert "Import error: expected type: <kind>" with the reader's
// line; the kind.
i32 ImportSyntaxError(ImportReader* reader, i32 expectedKind);
// Any other import message with the reader's line number, and the file of
// that line when the reader has one, as a stop alert.
void ImportErrorAlert(ImportReader* reader, const char* text);

// Keyword value (after upper-casing), or -1 when the word is not a keyword.
i32 LookUpImportKeyword(const char* word);
// Reads a decimal text ("-12.5", "3e2", "7") exactly into millionths,
// rounded down; negate flips the sign first; a value beyond 2^40
// millionths is pinned there. 0, or -1 without digits or beyond a double.
i32 DecimalTextToMicro(const char* text, i32 negate, i64* micro);
