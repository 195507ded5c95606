// The CD-maps index text shared by its writer and its reader: line 1 the
// volume ("X:" or a label), up to 200 standard layer lines "c BASE, Layer",
// the line "MAPS", then map blocks: a map line "\FOLDER\ CODE Name" (tabs
// instead of blanks when the folder holds a blank) followed by layer lines
// "c xmin ymin xmax ymax count". Lines end with CR LF and hold at most 127
// characters.
#pragma once
#include "toolbox/memory/status.h"

constexpr i32 kIndexLineMax = 127;
constexpr i32 kStandardLayerMax = 200;
constexpr i32 kStandardBaseMax = 31;
constexpr char kIndexMapsLine[] = "MAPS";
constexpr char kIndexFileName[] = "CDMaps.txt";
constexpr char kDriveIndexFileName[] = "VELDRAN.vnx";
constexpr char kTreeFileName[] = "tree.txt";

// The code of standard layer entry i: '1'..'9' for 0-8, then 'A' (0x41)
// onward, entry 199 being 0xFF.
char LayerCodeChar(i32 entry);

// 1 when a folder text of an index names a folder below the index's root:
// it starts with a backslash, and no part of it is "." or "..", holds a
// colon, a control character or a character names cannot hold, or is a
// device name. Blanks are allowed (tab-separated lines carry them).
i32 IsSafeIndexFolder(const char* text);

// 1 when a standard layer's base name is a plain file name of at most 31
// characters.
i32 IsSafeIndexBaseName(const char* base);

// The base name of new layer files of the layer: its name, except that the
// three standard layers with long names get their short standard bases
// ("Miscellaneous" -> "MISCELL" ...). out holds at least 32 bytes.
void StandardLayerFileBase(const char* layerName, char* out);
