// VARODAVA.TXT: the expert switches of the program folder, read once at
// start-up. Each line sets one field of ConfigFlags; absent keys keep their
// defaults. Nothing writes the file.
#pragma once
#include "toolbox/memory/status.h"

struct ConfigFlags {
  i32 exportRGB;                 // EXPORTRGB, off
  i32 dontTurnOnLayers;          // DONTTURNONLAYERS, off (kept, read by nothing)
  i32 useVisibleSCSubset;        // USEVISIBLESCSUBSET, on
  i32 saveTaglessImage;          // SAVETAGLESSIMAGE, on
  i32 clipPolyBeforeIntersect;   // CLIPPOLYBEFOREINTERSECT, on
  i32 tdoCutoff;                 // TDOCUTOFF, 4000
  i32 drawTDOFromMemory;         // DRAWTDOFROMMEMORY, on
  i32 dodoDarMenu;               // DODODARMENU, off
  i32 showCFCCCode;              // SHOWCFCCCODE or SHOWCFCCCODES, off
  i32 writeLst2ToFile;           // WRITELST2TOFILE, off
  i32 skipSplashScreen;          // SKIPSPLASHSCREEN, off
  i32 useEntireMapViews;         // USEENTIREMAPVIEWS, on
  i32 useAutomaticCharacterSet;  // USEAUTOMATICCHARACTERSETRECOGNITION, on
  i32 timeMapMessages;           // TIMEMAPMESSAGES, off
  u32 selectionTagColor;         // SELECTIONTAGCOLOR, 0 (the default red tags)
};

// Owned by config_file.cpp: read everywhere, changed only by its loader
// and the functions below.
extern const ConfigFlags& gConfig;

constexpr char kConfigFileName[] = "VARODAVA.TXT";
constexpr i32 kConfigFileLimit = 10000;  // files of this size or more are ignored
constexpr i32 kConfigLineLimit = 128;    // characters per read
constexpr i32 kConfigMaxLines = 1000;

// Every flag back to its built-in default.
void ResetConfigFlags();
// 1 for "YES", "TRUE" or "ON"; 0 for anything else, a missing value included.
i32 ConfigBoolValue(const char* value);
// Applies one upper-cased line's key and value (either may be null); the
// third word is not used.
void ParseConfigLine(const char* key, const char* value, const char* third);
// Reads the program folder's VARODAVA.TXT and applies it; silent.
void ReadConfigFile();
// Hands the switches that lower layers act on to their owners, which sit
// below the shell and cannot read them: the map image's tagless copy and
// tag colour, the polygon clipping's fast path, the character-set
// recognition, the export's RGB colours. Start-up calls it after ReadConfigFile.
void ApplyConfigFlags();
// USEENTIREMAPVIEWS set outright (tests of the view lists switch it).
void SetUseEntireMapViews(i32 on);
