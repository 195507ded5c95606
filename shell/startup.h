// The start-up steps between the windows and the message loop, the
// program folder they work in, and what they ask of partner messaging.
#pragma once
#include <windows.h>

#include "geometry/world_coords.h"
#include "toolbox/memory/status.h"

// The folder of the program's own executable, with a trailing backslash
// (never the current folder). Tests may name another; null ends that.
i32 GetProgramFolderPath(char* out, size_t outSize);
void SetProgramFolderOverride(const char* path);

// What start-up and shutdown call of partner messaging; tests put in their
// own. Null members, or a null table, call the partner library.
struct PartnerCalls {
  i32 (*initIAC)(const char* signature, HWND window);
  void (*endIAC)();
  void (*sendGreeting)(const char* code);
  i32 (*addFriends)(i16 volume, i32 folder);
};
void InstallPartnerCalls(const PartnerCalls* calls);
i32 CallInitIAC(const char* signature, HWND window);
void CallEndIAC();  // once per bound run: every later call does nothing
void CallSendGreeting(const char* code);
i32 CallAddFriends(i16 volume, i32 folder);
i32 IsPartnerGreetingSent();  // HOLA went out this run: BYE is owed

// A record of the steps taken, comma-separated, for tests of the order.
void NoteStartupStep(const char* step);
const char* GetStartupSteps();
void ClearStartupSteps();

i32 CommonInit();
i32 CommonInit2();
i32 InitPartnersAndMaps();
// The smallest rect holding every map that has objects (universal maps
// aside); EmptyWRect when none has.
WRect AllMapsExtent();
// Until a view is chosen at start, the window shows the extent of all
// maps, its focus point at the centre. False when no map has objects.
bool ShowAllMapsExtent();
void LoadCompassLetters();
i32 IsSingleUserMode();
