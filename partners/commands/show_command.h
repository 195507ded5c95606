// SHOW: a partner points the user at objects. Its object lines are found
// on the maps and queued for showing; on one layer file with CTRL or
// RGBCONTROL the partner's colours also take over that file's drawing,
// through <n>.TDO or a memory slot. Lists on one layer file are found by
// one walk of its summary records against the sorted lines; long lists
// over many layer files by one such walk per run of lines on one layer
// file; any other list line by line.
#pragma once
#include "toolbox/memory/status.h"

// The configuration SHOW follows (TDOCUTOFF, DRAWTDOFROMMEMORY,
// WRITELST2TOFILE); the shell installs its own, else 4000, on, off.
struct ShowSettings {
  const i32* tdoCutoff;
  const i32* drawFromMemory;
  const i32* writeListToFile;
};
void InstallShowSettings(const ShowSettings* settings);

// Zoom and select modes from an option value.
void ShowModesFromOptions(const char* options, i32 emptyView, i16* zoom, i16* select);

i32 HandleSHOW(const char* message);
