// The first free name of a numbered series: a new file, folder, layer or
// map that would take a name already in use tries the same name with the
// numbers first..last until one is free.
#pragma once
#include "toolbox/memory/status.h"

// Writes candidate number n into out.
typedef void (*NumberedNameProc)(i32 number, char* out, void* context);
// 1 when the name is already in use.
typedef i32 (*NameTakenProc)(const char* name, void* context);

// For n from first to last: make(n) into out; the first name that taken
// refuses ends the search. Returns that number, or 0 when every name was
// taken (out then holds the last candidate).
i32 FindFreeNumberedName(i32 first, i32 last, NumberedNameProc make, NameTakenProc taken, void* context, char* out);
