#include "partners/message_text.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "partners/friend_list.h"
#include "partners/incoming_queue.h"
#include "partners/library_binding.h"
#include "resources/message_numbers.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/text/resource_strings.h"

namespace {

struct ReplyAddressRec {
  char xtra[kReplyXTRASize];
  char signature[kReplySignatureSize];
};

ReplyAddressRec gReplyTo = {"", ""};

}  // namespace

const char (&ReplyXTRA)[kReplyXTRASize] = gReplyTo.xtra;
const char (&ReplySignature)[kReplySignatureSize] = gReplyTo.signature;

void SetReplySignature(const char* signature) {
  snprintf(gReplyTo.signature, sizeof gReplyTo.signature, "%s", signature ? signature : "");
}

void SetReplyXTRA(const char* xtra) { snprintf(gReplyTo.xtra, sizeof gReplyTo.xtra, "%s", xtra ? xtra : ""); }

namespace {

typedef LONG(WINAPI* SendProc)(const char*, const char*, LONG, const char*, LONG);

const char kSep = (char)kIACFieldSeparator;

// Writes exactly four characters: cut, or padded with blanks.
char* PutFourChars(char* out, const char* text) {
  size_t n = text ? strnlen(text, kIACKeyLength) : 0;
  if (n) memcpy(out, text, n);
  memset(out + n, ' ', kIACKeyLength - n);
  return out + kIACKeyLength;
}

// A value goes out whole, except that a separator inside it would start a
// field of the sender's choosing.
char* PutValue(char* out, const char* value) {
  for (const char* p = value ? value : ""; *p; p++) *out++ = *p == kSep ? ' ' : *p;
  return out;
}

char* PutField(char* out, const char* key, const char* value) {
  out = PutFourChars(out, key);
  *out++ = kSep;
  return PutValue(out, value);
}

// The field that starts at p: its value's start, or null when the text ends
// (or breaks off) before a whole key and its separator.
const char* FieldValue(const char* p) {
  for (i32 i = 0; i < kIACKeyLength; i++) {
    if (p[i] == 0) return nullptr;
  }
  return p[kIACKeyLength] == kSep ? p + kIACKeyLength + 1 : nullptr;
}

// The value of the key and its length; null when missing.
const char* FindValue(const char* message, const char* key, size_t* length) {
  if (!message || !key) return nullptr;
  const char* p = message;
  while (*p) {
    const char* value = FieldValue(p);
    if (!value) return nullptr;
    const char* end = value;
    while (*end && *end != kSep) end++;
    if (memcmp(p, key, kIACKeyLength) == 0) {
      *length = (size_t)(end - value);
      return value;
    }
    if (*end == 0) return nullptr;
    p = end + 1;
  }
  return nullptr;
}

void ShowMessageText(i16 number, const char* first, const char* second) {
  char format[kResourceStringSize + 1];
  GetIndString(format, kDialogTextList, number);
  char text[kResourceStringSize + 400];
  snprintf(text, sizeof text, format, first, second);
  ShowIACErrorBox(text);
}

void ReportMissingKey(const char* key) {
  char format[kResourceStringSize + 1];
  GetMessageString(kMsgNoIACParameter, format);
  char text[kResourceStringSize + 16];
  snprintf(text, sizeof text, format, key);
  ShowIACErrorBox(text);
}

// The library's -1 is in the main its full table, which frees as soon as
// receivers fetch; offered again for a while, a burst of replies gets
// through instead of showing one box for each message, and the box stays
// for a table that does not free or a target that has gone. Messages for
// this program are taken meanwhile where the queue has room: they may be
// what fills the table.
i32 OfferWhileTableFull(SendProc send, const char* target, const char* text, i32 result) {
  DWORD start = GetTickCount();
  for (int tries = 0; result == kFailed && GetTickCount() - start < kFullTableRetryMs && IACAppIsRunning(target);
       tries++) {
    FetchIACMessagesWhileRoom();
    // The receivers usually need only to be given the processor.
    if (tries < 20)
      SwitchToThread();
    else
      Sleep(1);
    result = (i32)send(target, text, 0, kVeldranName, 0);
  }
  return result;
}

}  // namespace

Ptr BuildIACMessageText(const char* code, const IACParam* params, const char* sign, const char* psig) {
  size_t size = strlen(ReplyXTRA) + 36;
  for (const IACParam* p = params; p && p->key[0]; p++) {
    if (p->kind != kIACTextKind) SysBeep(1);
    size += 5 + strlen(p->value ? p->value : "") + 1;
  }
  Ptr text = MyNewPtr((i32)size);
  if (!text) return nullptr;
  char* out = PutField(text, "MSSG", "");
  out = PutFourChars(out, code);
  *out++ = kSep;
  out = PutField(out, "SIGN", "");
  out = PutFourChars(out, sign);
  *out++ = kSep;
  out = PutField(out, "PSIG", "");
  out = PutFourChars(out, psig);
  *out++ = kSep;
  out = PutField(out, "XTRA", ReplyXTRA);
  *out++ = kSep;
  for (const IACParam* p = params; p && p->key[0]; p++) {
    out = PutField(out, p->key, p->value);
    *out++ = kSep;
  }
  *--out = 0;  // the last separator becomes the end
  return text;
}

i32 SendIACMessage(const char* code, const IACParam* params, const char* target, i32 report, const char* sign,
                   const char* psig) {
  char name[kFriendNameSize + 8];
  i32 index = FindFriendBySign(target);
  char codeText[kIACKeyLength + 1] = "";
  PutFourChars(codeText, code);
  if (index >= 0) {
    snprintf(name, sizeof name, "%s", GetFriend(index)->NAME);
    if (!IACAppIsRunning(target)) {
      if (report) ShowMessageText(kPartnerQuitText, name, "");
      return kFailed;
    }
  } else if (IACAppIsRunning(target)) {
    snprintf(name, sizeof name, "%.4s", target);
  } else {
    if (report) ShowMessageText(kPartnerNotSentText, "???", codeText);
    return kFailed;
  }
  Ptr text = BuildIACMessageText(code, params, sign, psig);
  if (!text) return memFullErr;
  SendProc send = (SendProc)(void*)LookupIACProc("OESendMessage");
  i32 result = send ? (i32)send(target, text, 0, kVeldranName, 0) : kFailed;
  if (send) result = OfferWhileTableFull(send, target, text, result);
  if (result != 0) ShowMessageText(kPartnerNotSentText, name, codeText);
  DisposePtrBlock(text);
  return result;
}

i32 GetIACParam(const char* message, const char* key, char* out, i32 n, i32 report) {
  size_t length = 0;
  const char* value = FindValue(message, key, &length);
  if (!value) {
    if (report) {
      ReportMissingKey(key);
      if (out) out[0] = 0;
    }
    return kFailed;
  }
  if (!out) return 0;
  if (n < 0) n = 0;
  if (length > (size_t)n) length = (size_t)n;
  memcpy(out, value, length);
  out[length] = 0;
  return 0;
}

i32 FindIACParamEnd(const char* message, const char* key) {
  size_t length = 0;
  const char* value = FindValue(message, key, &length);
  return value ? (i32)(value + length - message) : 0;
}

i32 myAEGetParamInNewPtrExtra(const char* message, const char* key, Ptr* out, i32 report, i32 extra) {
  *out = nullptr;
  if (extra < 0) return kNegativeCount;
  size_t length = 0;
  if (!FindValue(message, key, &length)) return GetIACParam(message, key, nullptr, 0, report);
  Ptr block = MyNewPtr((i32)length + 1 + extra);
  if (!block) {
    ShowIACErrorBox("Tech Error: myAEGetParamInNewPtr(), MyNewHandle()");
    return kFailed;
  }
  GetIACParam(message, key, block, (i32)length, 0);
  *out = block;
  return 0;
}

i32 myAEGetParamInNewPtr(const char* message, const char* key, Ptr* out, i32 report) {
  return myAEGetParamInNewPtrExtra(message, key, out, report, 0);
}

void ShowIACErrorBox(const char* text) { RunAlertBox(kStopAlert, text, MB_OK); }

i32 TakeReplyAddress(const char* message) {
  if (GetIACParam(message, "SIGN", gReplyTo.signature, kReplySignatureSize - 1, 1) != 0) return kFailed;
  GetIACParam(message, "XTRA", gReplyTo.xtra, kReplyXTRASize - 1, 0);
  return 0;
}
