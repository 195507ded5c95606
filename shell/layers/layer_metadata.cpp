/*
 * Finds and opens the help topic of a layer. ShowLayerMetadata goes through the maps in order,
 * takes the layer's flagged file in each, and has MetadataSearchFolders list the folders from the
 * map's own up to its volume root. The first folder that holds the help file ends the search. If
 * flagged files exist but no help file does, WarnOnceAlert tells the user once for the whole
 * search.
 */
#include "shell/layers/layer_metadata.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "resources/message_numbers.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "toolbox/dialogs/dialog_help.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr char kMetadataFile[] = "metadata.hlp";
constexpr i16 kMetadataNotFoundText = 25;  // string 10025
constexpr i32 kMaxLevels = 64;
bool gWarningShown = false;

// The buffer must hold 260 bytes: a path of 258 characters can still take the backslash and its
// ending null, a longer one is left as it is. An empty path stays empty.
void EndWithBackslash(char* path) {
  size_t n = strlen(path);
  if (n && path[n - 1] != '\\' && n + 1 < 260) strcat(path, "\\");
}

bool FileExists(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

i32 LayerHasMetadata(i32 layerID) {
  for (i32 m = 0; m < MapCount; ++m) {
    i32 f = LayerIDToFileIndex(m, layerID);
    if (f >= 0 && LayerFileAt(m, f)->indexFlag) return 1;
  }
  return 0;
}

i32 MetadataSearchFolders(const char* folderPath, const char* root, char (*out)[260], i32 max) {
  char path[260], top[260];
  snprintf(path, sizeof path, "%s", folderPath);
  snprintf(top, sizeof top, "%s", root);
  // The closing backslash makes the prefix test stop at a whole folder name: without it D:\Maps2
  // would pass as lying under D:\Maps.
  EndWithBackslash(top);
  size_t topLength = strlen(top);
  i32 count = 0;
  while (path[0] && count < max) {
    EndWithBackslash(path);
    // Above the root (or off it altogether) the search ends.
    if (strlen(path) < topLength || CompareCollated(path, top, (i16)topLength, 0) != 0) break;
    snprintf(out[count++], 260, "%s", path);
    // Dropping the last backslash and cutting after the one before it climbs one level.
    path[strlen(path) - 1] = 0;
    char* slash = strrchr(path, '\\');
    if (!slash) break;
    slash[1] = 0;
  }
  return count;
}

void ShowLayerMetadata(i32 layerID) {
  char name[32];
  LayerIDToName(layerID, name);
  bool flagged = false;
  for (i32 m = 0; m < MapCount; ++m) {
    i32 f = LayerIDToFileIndex(m, layerID);
    if (f < 0 || !LayerFileAt(m, f)->indexFlag) continue;
    flagged = true;
    const MapRecord& map = *MapAt(m);
    char folder[600] = "", root[260] = "";
    GetFolderName(map.volume, map.folder, 1, folder);
    if (GetVolumeRoot(map.volume, root) != 0 || !root[0]) {
      // Without a known root the map's own folder is the only place searched.
      snprintf(root, sizeof root, "%s", folder);
    }
    char levels[kMaxLevels][260];
    i32 n = MetadataSearchFolders(folder, root, levels, kMaxLevels);
    for (i32 k = 0; k < n; ++k) {
      char help[300];
      snprintf(help, sizeof help, "%s%s", levels[k], kMetadataFile);
      if (!FileExists(help)) continue;
      // The layer's name is the keyword WinHelp looks up. A file that exists but fails to open
      // brings an alert and still ends the search.
      if (!OpenHelpFile(help, HELP_KEY, (ULONG_PTR)name)) {
        SetUseAlertBox(1);
        RunAlertBox(kStopAlert, GetMessageString(kHelpFailedMessage, nullptr), MB_OK);
      }
      return;
    }
  }
  // A layer with no flagged file in the maps gets no message.
  if (!flagged) return;
  char format[256], text[300];
  GetIndString(format, kDialogTextList, kMetadataNotFoundText);
  snprintf(text, sizeof text, format, kMetadataFile);
  WarnOnceAlert(text);
}

void WarnOnceAlert(const char* text) {
  if (gWarningShown) return;
  // Cleared again once the alert is closed, so a later search can warn anew.
  gWarningShown = true;
  SetUseAlertBox(1);
  StopAlert(text);
  SetUseAlertBox(1);
  gWarningShown = false;
}
