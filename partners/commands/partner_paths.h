// Paths that partners send: files the program reads (object lists, import
// texts, bitmaps) and folders it writes a reply file into. A partner's text
// may name only a plain file or folder on a local drive: the path is made
// absolute and canonical, and refused when it names a share, a device, a
// "\\.\" or "\\?\" namespace, an alternate stream, a ".." step, or does not
// fit MAX_PATH. Files are read only when they are regular files no larger
// than the caller's cap.
#pragma once
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

enum : i32 {
  kPartnerTextFileCap = 16 * 1024 * 1024,  // object lists and import texts
  kPartnerPathSize = 260,                  // MAX_PATH, with the terminator
};

// The canonical full path of the text in out (kPartnerPathSize bytes);
// 0, or -1 with out empty when the text is refused.
i32 CanonicalPartnerPath(const char* text, char* out);
// An existing folder; out ends with a backslash and leaves room for a file
// name of up to 12 characters. 0 or -1.
i32 CheckPartnerFolder(const char* text, char* out);
// A regular file of at most cap bytes; its canonical path goes to fullPath
// (kPartnerPathSize bytes). 0, or -1 with fullPath empty.
i32 CheckPartnerFile(const char* text, i32 cap, char* fullPath);
// A new NUL-terminated handle (the caller frees it) of the whole regular
// file, which must hold at most cap bytes. 0; -1 refused or unreadable;
// memFullErr. The canonical path goes to fullPath (kPartnerPathSize bytes).
i32 ReadPartnerTextFile(const char* text, i32 cap, Handle* out, char* fullPath);
// The same read, with the file-read report naming the caller on failure.
i32 ReadPartnerTextFileReported(const char* caller, const char* text, i32 cap, Handle* out);
