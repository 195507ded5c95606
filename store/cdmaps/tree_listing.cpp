/*
 * Writes tree.txt by walking a folder tree and turning each folder of a known shape into a map
 * line and its layer lines. WriteFolderTree makes a temporary file the current index output, so
 * that WriteIndexLine and PrintQRLayerFile write into it, and then puts the earlier output back. A
 * non-zero status from any map folder ends the walk and discards the temporary.
 */
#include "store/cdmaps/tree_listing.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "store/cdmaps/index_format.h"
#include "store/cdmaps/index_writer.h"
#include "store/cdmaps/map_folder_walk.h"
#include "store/tables/current_user.h"
#include "store/tables/layer_lists.h"
#include "store/tables/list_file_readers.h"
#include "store/tables/store_hooks.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/glue/system_glue.h"

namespace {

constexpr u32 kTextType = FourChars('T', 'E', 'X', 'T');
constexpr u32 kTextCreator = FourChars('t', 't', 'x', 't');

const char* const kStreetLayerFiles[] = {"CENSUSB",  "MAJROADS", "MISCELL",  "PLACES",
                                         "RAILROAD", "ROADS",    "SHORELIN", "WATER"};
// The thematic layer files of the "L" folders, coded 'A' to 'Q'.
const char* const kThematicLayerFiles[] = {"STATES",   "COUNTIES", "TRACTS",   "BLOCKGRP", "ZIPCODES", "PLACES",
                                           "CITIES",   "METROS",   "CONGDIST", "SCHOOLDS", "WATER",    "RIVERS",
                                           "HIGHWAYS", "RAILROAD", "AIRPORTS", "PARKS",    "LANDMARK"};

// Refuses a backslash inside a part because the length alone does not prove the shape:
// "X:\AB\C\D\" also has 10 characters, but its last part would be "C\D".
bool IsPart(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!p[i] || p[i] == '\\' || (unsigned char)p[i] < 0x20) return false;
  return true;
}

}  // namespace

i32 WriteTreeMapEntry(const char* folderPath) {
  // Tested before anything is written for the folder; the -1 makes WriteFolderTree drop the
  // temporary and keep the old listing.
  if (ShiftKeyDown() && ControlKeyDown()) return -1;
  size_t n = strlen(folderPath);
  bool drive = n >= 3 && folderPath[1] == ':' && folderPath[2] == '\\';
  // X:\SS\CCC\ (10 characters) or X:\Lxx\ (7): anything else would give a
  // line that names another folder.
  bool street = drive && n == 10 && folderPath[3] != 'L' && IsPart(folderPath + 3, 2) && folderPath[5] == '\\' &&
                IsPart(folderPath + 6, 3) && folderPath[9] == '\\';
  // A first letter L is kept for this shape, so a 10-character path such as "X:\LA\001\" is
  // neither street nor thematic and is skipped.
  bool thematic = drive && n == 7 && folderPath[3] == 'L' && IsPart(folderPath + 3, 3) && folderPath[6] == '\\';
  if (!street && !thematic) return 0;
  StoreSetMessageText(folderPath);
  char name[64] = {}, code[16] = {};
  i32 status = GetMapNameFromNameDotMapFile((std::string(folderPath) + "name.map").c_str(), name, code);
  if (status != 0) return status;
  char line[200];
  if (street) {
    std::string ss(folderPath + 3, 2), ccc(folderPath + 6, 3);
    snprintf(line, sizeof line, "\\%s\\%s\\ %s%s %s", ss.c_str(), ccc.c_str(), ss.c_str(), ccc.c_str(), name);
  } else {
    std::string l(folderPath + 3, 3);
    snprintf(line, sizeof line, "\\%s\\ 00000 %s", l.c_str(), name);
  }
  status = WriteIndexLine(line);
  if (street) {
    // The code follows from the place in the table, CENSUSB '1' to WATER '8', so reordering the
    // table would change the codes in the listing.
    for (int i = 0; status == 0 && i < 8; ++i) {
      char codeText[2] = {(char)('1' + i), 0};
      status = PrintQRLayerFile(folderPath, (std::string(kStreetLayerFiles[i]) + ".LYR").c_str(), codeText);
    }
  } else {
    for (int i = 0; status == 0 && i < 17; ++i) {
      char codeText[2] = {(char)('A' + i), 0};
      status = PrintQRLayerFile(folderPath, (std::string(kThematicLayerFiles[i]) + ".LYR").c_str(), codeText);
    }
  }
  return status;
}

i32 WriteFolderTree(const char* path) {
  // The listing is written beside the old one and replaces it only when
  // complete: a stopped run leaves the old listing and a temporary the
  // next start removes.
  char target[MAX_PATH + 1], temp[MAX_PATH + 1];
  MakeFullPath(ProgramVolume(), ProgramFolder(), kTreeFileName, target);
  i32 status = CreateTemporaryBeside(target, temp);
  if (status != 0) return status;
  BufferedFile tree;
  memset(&tree, 0, sizeof tree);
  status = FSOpenBuf(0, kNoDirRef, temp, &tree, 100000, 0);
  if (status != 0) {
    DeleteTemporaryFile(temp);
    return status;
  }
  BufferedFile* outer = CurrentIndexOutput();
  SetCurrentIndexOutput(&tree);
  status = WalkMapFolders(path, WriteTreeMapEntry);
  SetCurrentIndexOutput(outer);
  // The buffer is written out and flushed before the close, and the file is closed whatever
  // happened, since the temporary is renamed or deleted next. The first failure is the one
  // returned; a closing error counts only when nothing failed earlier.
  if (status == 0) status = FSWriteIfDirtyBuf(&tree);
  if (status == 0) status = FSFlush(tree.ref);
  i32 closing = FSCloseBuf(&tree);
  StoreSetMessageText("");
  if (status == 0) status = closing;
  if (status == 0) status = ReplaceFileWithTemporary(temp, target);
  if (status != 0) DeleteTemporaryFile(temp);
  return status;
}
