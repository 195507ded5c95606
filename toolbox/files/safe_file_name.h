// File names that come from outside text: map records, import files, index
// files, partner messages, configuration. Every such name passes through
// these helpers before it reaches the file system, so that it names one file
// inside the folder meant for it and nothing else: no path separators, no
// drive or share, no "." or "..", no device name such as CON or LPT1, no
// characters that Windows refuses or silently drops.
//
//   MakeSafeFileName     outside text -> a safe bare name (always usable)
//   IsSafeFileName       1 when a name is already a safe bare name
//   IsBareFileName       1 when a stored name may be opened inside a folder
//   ResolveNameInFolder  folder path + bare name -> full path, or refusal
//
// Names the program makes for new files pass MakeSafeFileName; names read
// from outside that must find a file already there (a picture object's
// file) are kept as they are when IsBareFileName holds and refused
// otherwise: rewriting them would name a file that does not exist.
//
// SanitizeFileName is the in-place form the folder and file layers apply to
// names they derive themselves (user, layer and map names); it keeps the
// text's length.
#pragma once
#include "toolbox/memory/status.h"

// The longest bare name accepted (Windows' component limit).
constexpr i32 kMaxSafeFileName = 255;

// Makes the text safe as a file name in place, keeping its length:
// '"' [ ] < > become an apostrophe; blank \ / ; : * ? | + = and control
// characters become '_'; leading and trailing dots become '_' (so "." and
// ".." never survive); a device name (the list of IsDeviceNamePart) gets
// '_' for its first character. Null gives null; returns the text.
char* SanitizeFileName(char* text);

// 1 when name is a non-empty bare file name that SanitizeFileName would
// leave unchanged and that fits kMaxSafeFileName; else 0.
i32 IsSafeFileName(const char* name);

// The one list of device names every helper that makes or confines names
// uses: 1 when the base of the name's first length bytes (up to its first
// dot, trailing blanks ignored) is CON, PRN, AUX, NUL, CONIN$, CONOUT$,
// CLOCK$, COM0-9, LPT0-9 or COM and LPT with a superscript 1-3, in any case.
i32 IsDeviceNamePart(const char* part, i32 length);
// 1 when the name's base is a device name, whatever the extension.
i32 IsDeviceFileName(const char* name);

// Writes into out (outSize bytes) the safe form of the outside text: leading
// and trailing blanks dropped, cut to kMaxSafeFileName and to the buffer,
// then SanitizeFileName. Returns 0, or -1 when nothing is left (out empty)
// or the buffer has no room.
i32 MakeSafeFileName(const char* text, char* out, i32 outSize);

// 1 when the name names one file directly inside whatever folder it is
// joined to: not empty, at most kMaxSafeFileName bytes, no control
// character and none of \ / : * ? " < > | (no drive, share, stream, folder
// or pattern), not made of dots and blanks alone ("." and ".."), and no
// device name. Every other name a Windows file may have passes: blanks,
// "+", "=", ";", "[", "]", "," and leading dots. Trailing dots and blanks
// pass too; the system drops them when it opens the name.
i32 IsBareFileName(const char* name);

// Drops the trailing dots and blanks the system drops when it opens a
// name, in place, so that two names of one file compare equal; returns name.
char* TrimOpenedFileName(char* name);

// Joins folder and name into out (outSize bytes, with the terminator) when
// name is a bare name (IsBareFileName), without the trailing dots and
// blanks the system would drop; refuses a name with a drive, a UNC prefix,
// a separator, "..", or a device name, and a result that does not fit. The
// folder is the caller's own (trusted) path; a trailing backslash on it is
// allowed. Returns 0, or -1 with out empty.
i32 ResolveNameInFolder(const char* folder, const char* name, char* out, i32 outSize);
