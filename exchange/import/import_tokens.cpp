/*
 * Turns a buffered file's bytes into tokens, lines or fields. ReadChunk fills the reader's chunk,
 * GetImportChar hands out its characters, and GetImportToken picks the number, word, string or
 * signature reader by the first character that is no separator. A token's kind is returned while
 * its text and values stay in the reader for the caller. One character and one token kind can be
 * pushed back after reading too far. BeginImportReader has to run first, because it sets the
 * "none" values that the other functions test.
 */
#include "exchange/import/import_tokens.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/message_numbers.h"
#include "toolbox/dialogs/progress_dialog.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/color_text.h"
#include "toolbox/text/number_text.h"
#include "toolbox/text/program_time.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr i64 kMicroLimit = (i64)1 << 40;
constexpr u32 kImportPollTicks = 6;  // a tenth of a second

// A short read still returns noErr so that its bytes are used; the end is reported only by the
// next call, which reads nothing.
i32 ReadChunk(ImportReader* r) {
  i32 count = kImportChunkSize;
  i32 err = FSReadBuf(r->file, &count, r->chunk);
  if (err != noErr && err != eofErr) return err;
  r->fill = count;
  r->position = 0;
  r->consumed += count;
  if (r->polls) {
    i16 percent = 100;
    // Dividing the length first avoids a large product: with 50,000 bytes, the first 2,000 give
    // 2000 / 500 = 4 percent. The length test keeps the divisor from being 0.
    if (count == kImportChunkSize && r->length >= 100) percent = (i16)(r->consumed / (r->length / 100));
    if (percent > 100) percent = 100;
    // A poll asks the window system many times over (a quarter of a
    // millisecond here), which costs more than the records of a chunk: a
    // chunk polls once a tenth of a second has passed, so Stop is still
    // seen at once, and between polls only draws the bar when it moves.
    u32 now = TickCount();
    // The unsigned difference stays right when the tick count wraps round.
    if (now - r->polledAt >= kImportPollTicks) {
      r->polledPercent = percent;
      r->polledAt = now;
      // Stop is only noted here and the chunk is still delivered; ending the import is up to
      // whoever reads the flag.
      if (PollProgressDialog(kImportProgressAlert, percent)) r->stopped = 1;
    } else if (percent != r->polledPercent) {
      r->polledPercent = percent;
      SetProgressPercent(percent);
    }
  }
  return count == 0 ? eofErr : noErr;
}

bool IsLetter(i32 c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(i32 c) { return c >= '0' && c <= '9'; }
// Chunk bytes are unsigned, so marks above 0x7F arrive as positive values and match these
// constants.
bool IsDegreeMark(i32 c) { return c == 0xA1 || c == 0xB0 || c == 0xBA; }
bool IsMinuteMark(i32 c) { return c == '\'' || c == 0xAB || c == 0xD5 || c == 0xB4 || c == 0x92; }
bool IsSecondMark(i32 c) { return c == '"' || c == 0xD3 || c == 0x94; }

bool IsNumberChar(i32 c) {
  return IsDigit(c) || c == '.' || c == 'e' || c == '-' || c == '+' || c == 'N' || c == 'n' || c == 'E' || c == 'S' ||
         c == 's' || c == 'W' || c == 'w' || IsDegreeMark(c) || IsMinuteMark(c) || IsSecondMark(c);
}

// Collects the whole run of number characters first and interprets it afterwards. Hemisphere
// letters are not stored, they only set the sign: "45.5S" becomes the text "45.5" and -45,500,000
// millionths. A lower-case e is stored as an exponent, while a capital E means east.
i32 ReadNumberToken(ImportReader* r, i32 first) {
  char text[kImportNumberLength + 1];
  i32 n = 0;
  bool negate = false, marks = false;
  for (i32 c = first;;) {
    if (c == 'N' || c == 'n' || c == 'E') {
      // north and east are positive
    } else if (c == 'S' || c == 's' || c == 'W' || c == 'w') {
      negate = true;
    } else if (n < kImportNumberLength) {
      char stored = (char)c;
      // Any of the several mark characters becomes one letter, so that a single sscanf pattern
      // reads them all.
      if (IsDegreeMark(c)) stored = 'D', marks = true;
      if (IsMinuteMark(c)) stored = 'M', marks = true;
      if (IsSecondMark(c)) stored = 'S', marks = true;
      text[n++] = stored;
    }
    c = GetImportChar(r);
    if (c < 0) {
      if (c != eofErr) return kTokenError;
      break;
    }
    if (!IsNumberChar(c)) {
      UngetImportChar(r, c);
      break;
    }
  }
  text[n] = 0;
  strcpy(r->tokenText, text);
  double value = 0;
  if (marks) {
    float d = 0, m = 0, s = 0;
    // Degrees alone are enough; minutes and seconds that are not there stay 0. "40D30M" gives 40 +
    // 30 / 60 = 40.5.
    if (sscanf(text, "%fD%fM%fS", &d, &m, &s) < 1) return kTokenError;
    // The sign is taken from the text, not from d, so that "-0D30M" still becomes -0.5.
    if (text[0] == '-') m = -m, s = -s;
    value = (double)s / 3600.0 + (double)m / 60.0 + (double)d;
    if (negate) value = -value;
    // Checked before the cast below, which is undefined for a value that does not fit an i64.
    if (!std::isfinite(value) || std::fabs(value) * 1e6 > (double)kMicroLimit) return kTokenError;
    r->tokenMicro = (i64)std::floor(value * 1e6);
  } else {
    // A sign or a point alone, or an overflowing exponent, is no number.
    if (DecimalTextToMicro(text, negate ? 1 : 0, &r->tokenMicro) != noErr) return kTokenError;
    value = DecimalTextToDouble(text);
    if (negate) value = -value;
  }
  r->tokenFloat = value;
  // With marks the value already carries its sign, so only the plain decimal is negated below. The
  // cast drops the fraction towards zero, while tokenMicro rounds down.
  long asLong = marks ? (long)value : DecimalTextToLong(text);
  if (!marks && negate) asLong = -asLong;
  r->tokenLong = (i32)asLong;
  return kTokenNumber;
}

i32 ReadWordToken(ImportReader* r, i32 first) {
  char word[kImportNumberLength + 1];
  i32 n = 0;
  for (i32 c = first;;) {
    if (n < kImportNumberLength) word[n++] = (c >= 'a' && c <= 'z') ? (char)(c - 32) : (char)c;
    c = GetImportChar(r);
    if (c < 0) {
      if (c != eofErr) return kTokenError;
      break;
    }
    if (!IsLetter(c) && !IsDigit(c)) {
      UngetImportChar(r, c);
      break;
    }
  }
  word[n] = 0;
  strcpy(r->tokenText, word);
  r->tokenLong = 0;
  // END closes a record exactly as "}" does, so callers see no difference in kind.
  if (strcmp(word, "END") == 0) return kTokenClose;
  // A colour text counts as a number but has no value here: tokenLong is 0 and the colour has to
  // be taken from tokenText.
  if (IsColorText(word)) return kTokenNumber;
  i32 value = LookUpImportKeyword(word);
  // 0 is a valid keyword value; only a negative result means unknown.
  if (value >= 0) {
    r->tokenLong = value;
    r->tokenFloat = value;
    r->tokenMicro = (i64)value * 1000000;
    return kTokenNumber;
  }
  char message[kResourceStringSize + 128], format[kResourceStringSize];
  GetMessageString(kMsgUnknownConstant, format);
  snprintf(message, sizeof message, format, word);
  ImportErrorAlert(r, message);
  return kTokenError;
}

// Called with the opening quote already taken. The next double quote ends the text, as there is no
// escape for one inside. At the end of the file the part read so far stays in tokenText.
i32 ReadStringToken(ImportReader* r) {
  i32 n = 0;
  for (;;) {
    i32 c = GetImportChar(r);
    if (c == eofErr) {
      r->tokenText[n] = 0;
      return kTokenEOF;
    }
    if (c < 0) return kTokenError;
    if (c == '"') break;
    // Tested after the closing quote, so 998 characters pass and a 999th raises the alert.
    if (n >= kImportTokenTextSize - 2) {
      r->tokenText[n] = 0;
      ImportErrorAlert(r, GetMessageString(kMsgStringTooLong, nullptr));
      return kTokenError;
    }
    r->tokenText[n++] = (char)c;
  }
  r->tokenText[n] = 0;
  return kTokenString;
}

// A signature has exactly four characters: a closing quote before that, or a fifth character,
// raises an alert.
i32 ReadSignatureToken(ImportReader* r) {
  i32 n = 0;
  for (;;) {
    i32 c = GetImportChar(r);
    if (c < 0) return c == eofErr ? kTokenEOF : kTokenError;
    if (c == '\'') {
      r->tokenText[n] = 0;
      if (n < 4) {
        ImportErrorAlert(r, GetMessageString(kMsgSignatureShort, nullptr));
        return kTokenError;
      }
      return kTokenSignature;
    }
    if (n == 4) {
      r->tokenText[n] = 0;
      ImportErrorAlert(r, GetMessageString(kMsgSignatureLong, nullptr));
      return kTokenError;
    }
    r->tokenText[n++] = (char)c;
  }
}

}  // namespace

// Clears the whole state, including fileName and lines, so those two must be set after this call.
// A null file is allowed and reads as empty.
void BeginImportReader(ImportReader* reader, BufferedFile* file, i32 polls) {
  memset(reader, 0, sizeof *reader);
  reader->file = file;
  reader->pushedChar = -1;
  reader->lastChar = -1;
  reader->length = file ? file->fileLength : 0;
  reader->polls = polls;
  reader->polledPercent = -1;
  // Set back by one interval so that the first chunk polls at once.
  reader->polledAt = TickCount() - kImportPollTicks;
}

// Only the pointer is kept and its line count is read when an alert is shown, so the other reader
// must outlive this use.
void TakeImportLinesFrom(ImportReader* reader, const ImportReader* lines) { reader->lines = lines; }

// A pushed-back character, the end, or the first of the next chunk.
i32 GetImportCharAfterChunk(ImportReader* r) {
  i32 c;
  if (r->pushedChar >= 0) {
    c = r->pushedChar;
    r->pushedChar = -1;
  } else {
    if (!r->file) return eofErr;
    if (r->position >= r->fill) {
      i32 err = ReadChunk(r);
      if (err) return err;
    }
    c = r->chunk[r->position++];
  }
  r->lastChar = c;
  return c;
}

// There is one slot: a second character pushed back before the next read replaces the first.
void UngetImportChar(ImportReader* r, i32 c) {
  if (c > 0) r->pushedChar = c;
  r->lastChar = -1;  // the character before it is not known any more
}

i32 GetImportToken(ImportReader* r, i32 comma) {
  // Only the kind was pushed back; text and values are still those of the last token, so nothing
  // may be read in between.
  if (r->pushedKind) {
    i32 kind = r->pushedKind;
    r->pushedKind = 0;
    return kind;
  }
  r->tokenText[0] = 0;
  // Starting from the last character read keeps an LF from being counted again when an earlier
  // call stopped after its CR.
  i32 c, previous = r->lastChar;
  for (;;) {
    c = GetImportChar(r);
    if (c < 0) return c == eofErr ? kTokenEOF : kTokenError;
    // CR, LF and CR LF each end one line.
    if (c == '\r' || (c == '\n' && previous != '\r')) ++r->lineCount;
    previous = c;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || (comma && c == ',')) continue;
    break;
  }
  if (c == '{' || c == '}') {
    r->tokenText[0] = (char)c;
    r->tokenText[1] = 0;
    return c == '{' ? kTokenOpen : kTokenClose;
  }
  if (c == '"') return ReadStringToken(r);
  // A quote starts a signature only here, at the start of a token; after a digit ReadNumberToken
  // takes it as a minute mark.
  if (c == '\'') return ReadSignatureToken(r);
  if (c == '+' || c == '-' || c == '.' || IsDigit(c)) return ReadNumberToken(r, c);
  if (IsLetter(c)) return ReadWordToken(r, c);
  return kTokenError;
}

void UngetImportToken(ImportReader* r, i32 kind) { r->pushedKind = kind; }

// A blank line returns 1, its break. With a positive count, 0 means that the end or a failure came
// before any character was stored.
i32 ReadImportLine(ImportReader* r, char* buffer, i32 count) {
  i32 n = 0, previous = r->lastChar;
  while (n < count) {
    i32 c = GetImportChar(r);
    if (c < 0) break;
    // An LF that completes a CR LF already counted belongs to that line.
    if (c == '\n' && previous == '\r' && n == 0) {
      previous = c;
      continue;
    }
    buffer[n++] = (char)c;
    if (c == '\r' || c == '\n') {
      ++r->lineCount;
      break;
    }
    previous = c;
  }
  // A line that fills the buffer gets no terminator, so callers must go by the returned count.
  if (n < count) buffer[n] = 0;
  return n;
}

i32 ReadImportField(ImportReader* r, i32 wantedKind, i32 generate) {
  i32 n = 0, c;
  r->tokenText[0] = 0;
  for (;;) {
    c = GetImportChar(r);
    if (c == eofErr) return kTokenEOF;
    if (c < 0) return kTokenError;
    if (generate ? (c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n') : c == '\t') continue;
    break;
  }
  i32 kind = wantedKind;
  for (;;) {
    bool ends = generate ? (c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n')
                         : (c == '\t' || c == '\r' || c == '\n');
    if (ends) {
      // The break stays unread so the caller can see that the record ends; repeated reads there
      // give empty fields until it is taken.
      if (!generate) UngetImportChar(r, c);
      break;
    }
    if (n >= kImportFieldSize - 1) return kTokenError;
    r->tokenText[n++] = (char)c;
    c = GetImportChar(r);
    // A last field without a separator is still delivered with kind 6; an empty text tells the
    // plain end apart.
    if (c == eofErr) {
      kind = kTokenEOF;
      break;
    }
    if (c < 0) return kTokenError;
  }
  r->tokenText[n] = 0;
  if (wantedKind == kTokenNumber) {
    for (char* t = r->tokenText; *t; ++t)
      if (*t >= 'a' && *t <= 'z') *t = (char)(*t - 32);
    i32 value = LookUpImportKeyword(r->tokenText);
    r->tokenLong = value >= 0 ? value : DecimalTextToLong(r->tokenText);
  }
  return kind;
}

i32 ImportSyntaxError(ImportReader* r, i32 expectedKind) {
  i16 word = kMsgKindOther;
  switch (expectedKind) {
    case kTokenOpen: word = kMsgKindOpen; break;
    case kTokenClose: word = kMsgKindClose; break;
    case kTokenNumber: word = kMsgKindNumber; break;
    case kTokenString: word = kMsgKindString; break;
    case kTokenSignature: word = kMsgKindSignature; break;
  }
  char text[2 * kResourceStringSize + 2];
  GetMessageString(kMsgExpectedType, text);
  strcat(text, GetMessageString(word, nullptr));
  ImportErrorAlert(r, text);
  return expectedKind >= 1 && expectedKind <= 5 ? expectedKind : kFailed;
}

void ImportErrorAlert(ImportReader* r, const char* text) {
  char format[kResourceStringSize], message[3 * kResourceStringSize + 300];
  const ImportReader* lines = r->lines ? r->lines : r;
  if (lines->fileName && lines->fileName[0]) {
    GetMessageString(kMsgImportWrapperFile, format);
    snprintf(message, sizeof message, format, text, (long)(lines->lineCount + 1), lines->fileName);
  } else {
    GetMessageString(kMsgImportWrapper, format);
    snprintf(message, sizeof message, format, text, (long)(lines->lineCount + 1));
  }
  // Counted on the reader that failed, even when the line named belongs to another one.
  ++r->alertCount;
  StopAlert(message);
}

i32 DecimalTextToMicro(const char* text, i32 negate, i64* micro) {
  const char* s = text;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  if (negate) negative = !negative;
  // Significant digits into an integer, the rest only as "something was cut".
  i64 mantissa = 0;
  i32 scale = 0;
  bool cut = false, any = false;
  for (; IsDigit(*s); ++s) {
    any = true;
    // Below 1e17 one more digit always fits an i64, so up to 18 digits are kept. Later whole
    // digits raise the scale instead.
    if (mantissa < (i64)1e17)
      mantissa = mantissa * 10 + (*s - '0');
    else
      ++scale, cut = cut || *s != '0';
  }
  if (*s == '.') {
    for (++s; IsDigit(*s); ++s) {
      any = true;
      if (mantissa < (i64)1e17)
        mantissa = mantissa * 10 + (*s - '0'), --scale;
      else
        cut = cut || *s != '0';
    }
  }
  if (!any) return kFailed;
  if (*s == 'e') {
    const char* e = s + 1;
    bool eneg = false;
    if (*e == '+' || *e == '-') eneg = *e++ == '-';
    if (IsDigit(*e)) {
      // Capping the exponent keeps ev from overflowing, and it still ends far outside the range
      // tested below.
      i32 ev = 0;
      for (; IsDigit(*e); ++e)
        if (ev < 10000) ev = ev * 10 + (*e - '0');
      scale += eneg ? -ev : ev;
    }
  }
  scale += 6;  // millionths
  i64 whole;
  bool remainder = cut;
  // Zero is settled before the range test, so "0e999" is 0 and no failure.
  if (mantissa == 0) {
    whole = 0;
  } else if (scale > 308) {
    return kFailed;  // beyond any double: no number
  } else if (scale >= 0) {
    // Large values (a scale of 10,000,000 in a record) stay numbers, their
    // millionths pinned; only coordinates use those, and they are checked.
    whole = mantissa;
    // Stopping beyond the limit keeps the product far from overflow. "12.5" is 125 with scale -1 +
    // 6 = 5, giving 12,500,000.
    for (i32 i = 0; i < scale && whole <= kMicroLimit; ++i) whole *= 10;
    if (whole > kMicroLimit) whole = kMicroLimit, remainder = false;
  } else {
    whole = mantissa;
    // "1.2345678" is 12345678 with scale -1: whole becomes 1234567 with a remainder, so the
    // negative text gives -1234568.
    for (i32 i = 0; i < -scale && whole; ++i) {
      if (whole % 10) remainder = true;
      whole /= 10;
    }
  }
  // Rounded down: a negative value with a cut fraction goes one further.
  *micro = negative ? -(whole + (remainder ? 1 : 0)) : whole;
  return noErr;
}
