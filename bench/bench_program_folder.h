// The program folder a benchmark works in: the program's tables started,
// the scratch folder of the command line, and a folder made the program's
// own for one user with the default settings and no maps or layers.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

#include "bench_folders.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/map_list.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/volumes.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/memory.h"
#include "toolbox/text/char_sets.h"

// The character tables, the handles and the folder table; false when one
// of them cannot start.
inline bool StartBenchTables() {
  InitCharacterTables();
  return InitWindowsHandles() == 0 && InitDirectoryTable() == 0;
}

// An alert sink for benchmarks that run without a window: the alert's text
// goes to the error output and the alert is answered OK.
inline i32 PrintBenchAlert(i32, const char* text, u32) {
  std::fprintf(stderr, "alert: %s\n", text);
  return IDOK;
}

// The path as a folder: ending with "\" (or "/") unless it is empty.
inline std::string BenchFolderPath(std::string path) {
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  return path;
}

// The temp folder.
inline std::string BenchTempFolder() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  return BenchFolderPath(temp);
}

// The scratch folder given as argument at, or else the temp folder.
inline std::string BenchScratchRoot(int argc, char** argv, int at) {
  return argc > at ? BenchFolderPath(argv[at]) : BenchTempFolder();
}

// Makes the folder that exists (ending with "\") the program folder of a
// single user with the default settings, an empty file cache, empty object
// lists and no maps or layers; false when the folder is not found or the
// lists cannot be made.
inline bool StartBenchFolder(const std::string& folder, DirRef* dir = nullptr) {
  CloseBufferedFiles();
  DirRef ref = kNoDirRef;
  if (GetIDFromDirectory(&ref, folder.c_str(), 1) != 1) return false;
  if (dir) *dir = ref;
  SetProgramFolder(GetPathVolume(folder.c_str()), ref);
  SetSingleUser();
  InitBufferedFileCache();
  DisposeMapTables();
  DisposeLayerTables();
  DisposeObjectLists();
  SetSettingsDefaults(&EditSettings());
  ResetSettingsRunState(&EditSettings(), 2, 0);
  return CreateObjectLists() == 0;
}

// The same in the folder made afresh, empty.
inline bool StartFreshBenchFolder(const std::string& folder, DirRef* dir = nullptr) {
  CloseBufferedFiles();
  RemoveBenchTree(folder);
  CreateDirectoryA(folder.c_str(), nullptr);
  return StartBenchFolder(folder, dir);
}

// Closes the layer files and empties the object lists and the map and layer
// tables; the folder itself stays.
inline void CloseBenchFolder() {
  CloseBufferedFiles();
  DisposeObjectLists();
  DisposeMapTables();
  DisposeLayerTables();
}

// The same, and the fresh folder removed with everything in it.
inline void EndFreshBenchFolder(const std::string& folder) {
  CloseBenchFolder();
  RemoveBenchTree(folder);
}

// Loads the layers and maps of the program folder; false when it holds no map.
inline bool LoadBenchMaps() { return InitLayers() == 1 && InitMaps() == 1 && MapCount > 0; }

// The program folder of the command line with its maps loaded, or false
// after a message that names the program.
inline bool OpenBenchMaps(const char* program, const std::string& folder) {
  if (!StartBenchFolder(folder)) {
    std::fprintf(stderr, "%s: no folder %s\n", program, folder.c_str());
    return false;
  }
  if (!LoadBenchMaps()) {
    std::fprintf(stderr, "%s: no maps in %s\n", program, folder.c_str());
    return false;
  }
  return true;
}
