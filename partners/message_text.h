// The text of every partner message: fields of a four-character key, the
// byte 0x0B and a value, separated by 0x0B and ended by NUL. The first four
// fields are MSSG (the command code), SIGN, PSIG and XTRA (a correlation
// text); the command's parameters follow.
#pragma once
#include "toolbox/memory/memory.h"

enum : i32 {
  kIACFieldSeparator = 0x0B,
  kIACKeyLength = 4,
  kIACTextKind = 1,      // the only kind of parameter
  kReplyXTRASize = 100,  // at most 99 characters
  kReplySignatureSize = 5,
  // How long a message the library refuses (its table full) is offered
  // again before the refusal is shown.
  kFullTableRetryMs = 1500
};

// The partner texts of the dialog text list (kDialogTextList + n).
enum : i16 {
  kPartnerStartingText = 20,      // "Starting and waiting to contact application ..."
  kPartnerNotSentText = 21,       // "Unable to send message to application ..."
  kPartnerQuitText = 22,          // "The application ... seems to have quit unexpectedly."
  kPartnerNotFoundText = 23,      // "Unable to find/start the application ..."
  kPartnerStartProgramText = 24,  // "The application ... wants VELDRAN to start the program ..."
};

// One outgoing parameter; a list ends with an entry whose key is empty.
struct IACParam {
  char key[kIACKeyLength + 1];
  i32 kind;           // kIACTextKind
  const char* value;  // owned by the caller
};

// Whom replies go to is one record owned by message_text.cpp; these names
// read it, the functions below change it.
// The XTRA every outgoing message carries: the last one a request brought.
extern const char (&ReplyXTRA)[kReplyXTRASize];
// The SIGN of the message being handled; replies go there.
extern const char (&ReplySignature)[kReplySignatureSize];

// The SIGN and XTRA of an arriving message. 0; -1 without a SIGN, which is
// reported and leaves the signature empty. A message without an XTRA keeps
// the one before.
i32 TakeReplyAddress(const char* message);
// Either one set outright, cut to its size.
void SetReplySignature(const char* signature);
void SetReplyXTRA(const char* xtra);

// Sends code with the parameters (null: none) to the target signature as
// sender SIGN/PSIG. 0 sent; -1, or the library's code. With report set a
// target that does not run is named in an error box; a refusal by the
// library always is, once it has lasted kFullTableRetryMs while the target
// runs.
i32 SendIACMessage(const char* code, const IACParam* params, const char* target, i32 report, const char* sign,
                   const char* psig);
// Builds the text SendIACMessage sends into a new block (caller frees it),
// or null without memory. Codes, SIGN, PSIG and keys are made exactly four
// characters; a 0x0B inside a value becomes a blank.
Ptr BuildIACMessageText(const char* code, const IACParam* params, const char* sign, const char* psig);

// Copies the key's value, at most n characters and a NUL, into out (n + 1
// bytes). 0 found; -1 missing: with report an error box names the key and
// out becomes empty, without it out is left as it was. Keys count only at
// the start of a field; a text that ends inside a key has no such field.
i32 GetIACParam(const char* message, const char* key, char* out, i32 n, i32 report);
// The offset just past the key's value; 0 when the key is missing.
i32 FindIACParamEnd(const char* message, const char* key);
// The whole value in a new block (caller frees it): 0; -1 missing or no
// memory, *out null.
i32 myAEGetParamInNewPtr(const char* message, const char* key, Ptr* out, i32 report);
// The same with extra zero bytes after the value; -3 for a negative extra.
i32 myAEGetParamInNewPtrExtra(const char* message, const char* key, Ptr* out, i32 report, i32 extra);

// An error box with the text, owned by the main window.
void ShowIACErrorBox(const char* text);
