// Partner maps: "MAP " adds map folders, optionally owned by the partner
// with permissions for the user's edits; RMAP removes maps, sparing what
// the user could not remove from the Map List unless it is the sender's;
// CDMP adds the maps of a CD-maps index file; MCDM and QCDM write such an
// index for a folder tree; TRNG replaces every map by one training map.
// None of them replies.
#pragma once
#include <cstdint>

#include "toolbox/memory/status.h"

// What the option keywords of "MAP " ask for.
struct PartnerMapOptions {
  i32 owned;               // 0 with OWNEDNO
  uint8_t universal;       // 'Y', 'N', or 0 to leave the map's byte alone
  int16_t permissions[5];  // delete, move map, move layer, drag, add (0 when not owned)
  i32 defaultMap;          // DEFAULTMAP
};
void ParseMapOptions(const char* options, PartnerMapOptions* out);

// TIMEMAPMESSAGES: the shell installs its flag; without one the timing
// notes stay off.
void InstallMapMessageTiming(const i32* timeMapMessages);

i32 HandleMAP(const char* message);
i32 HandleRMAP(const char* message);
i32 HandleCDMP(const char* message);
i32 HandleMCDM(const char* message);
i32 HandleTRNG(const char* message);
