// Layer metadata: a WinHelp file metadata.hlp in a prepared map's folder or
// one above it, holding a topic keyed by the layer's name. The search stays
// on the map's own volume: it stops at the drive or share root, which is
// where a map's CD-maps index lies, and never climbs above it (help files
// run macros, so one from an unrelated folder must not be opened).
#pragma once
#include "toolbox/memory/status.h"

// 1 when some map holds a layer file of the layer with the metadata flag set.
i32 LayerHasMetadata(i32 layerID);
// Opens the layer's topic from the first metadata.hlp found for one of its
// flagged layer files; when none is found, one alert (10025) for them all.
void ShowLayerMetadata(i32 layerID);
// A stop alert never stacked: while one is up a second call does nothing.
void WarnOnceAlert(const char* text);
// The folders searched for a map folder path and its root, innermost first,
// each ending in "\"; at most max entries of 260 bytes. Their count.
i32 MetadataSearchFolders(const char* folderPath, const char* root, char (*out)[260], i32 max);
