#include "store/cdmaps/index_writer.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/cdmaps/cdmaps_messages.h"
#include "store/cdmaps/index_format.h"
#include "store/cdmaps/map_folder_walk.h"
#include "store/tables/layer_lists.h"
#include "store/tables/list_file_readers.h"
#include "store/tables/map_record.h"
#include "store/tables/store_hooks.h"
#include "toolbox/files/buffered_file.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/file_access.h"
#include "toolbox/files/file_errors.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kLayerLineCaller = "PrintQRLayerFile()";
constexpr i32 kIndexBufferSize = 100000;

struct WriterEntry {
  char base[32];
  char layer[32];
  char code;
};

Handle gTable = nullptr;  // kStandardLayerMax WriterEntry rows, an empty base ends them
BufferedFile gIndex;
BufferedFile* gOutput = nullptr;
// The first failed write of the index, for the report that names the file.
struct IndexWriteFailure {
  const char* callee;  // null: none yet
  u32 why;
};
IndexWriteFailure gWriteFailure = {};

void NoteWriteFailure(const char* callee) {
  if (!gWriteFailure.callee) gWriteFailure = {callee, TakeLastFileError()};
}

WriterEntry* EntryAt(i32 i) { return (WriterEntry*)*gTable + i; }

i32 HasLyrExtension(FolderItem* item) {
  size_t n = strlen(item->name);
  return n > 4 && _stricmp(item->name + n - 4, ".LYR") == 0;
}

// Reads the 52-byte head of a layer file; failures reported as the
// line writer's, whose read it is.
i32 ReadLayerHead(const std::string& path, LayerFileImage* image) {
  uint8_t disk[kLayerFileImageSize];
  i32 status = ReadFileContents(0, 0, path.c_str(), disk, kLayerFileImageSize, nullptr);
  if (status != 0) {
    ReportReadFileContentsError(kLayerLineCaller, status, 0, 0, path.c_str());
    return status;
  }
  LayerFileImageFromDisk(disk, image);
  return 0;
}

// The first pass's folder: every .LYR of the map folder.
i32 CollectMapFolder(const char* folderPath) {
  return ForEachItemInFolder(0, 0, folderPath, CollectStandardLayer, HasLyrExtension);
}

// Name and code of a map line as the reader will take them back: control
// characters become blanks, trailing blanks go, at most 41 and 6 characters.
void CleanMapLineText(char* text, size_t max) {
  if (strlen(text) > max) text[max] = 0;
  for (char* p = text; *p; ++p)
    if ((unsigned char)*p < 0x20) *p = ' ';
  size_t n = strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
}

}  // namespace

BufferedFile* CurrentIndexOutput() { return gOutput; }

void SetCurrentIndexOutput(BufferedFile* file) { gOutput = file; }

i32 WriteIndexLine(const char* line) {
  std::string text = std::string(line) + "\r\n";
  i32 count = (i32)text.size();
  i32 status = FSWriteBuf(gOutput, &count, text.data());
  if (status != 0) NoteWriteFailure("FSWriteBuf()");
  return status;
}

i32 CollectStandardLayer(FolderItem* item) {
  if (!gTable) return -12;
  size_t n = strlen(item->name);
  if (n >= 32) {
    StopAlert("File names for CDMaps layers cannot exceed 31 chars");
    return -1;
  }
  char base[32];
  memcpy(base, item->name, n - 4);
  base[n - 4] = 0;
  for (char* p = base; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = (char)(*p - 'a' + 'A');
  i32 used = 0;
  while (used < kStandardLayerMax && EntryAt(used)->base[0]) {
    if (CompareCollated(EntryAt(used)->base, base, -1, 0) == 0) return 0;
    ++used;
  }
  if (used == kStandardLayerMax) {
    StopAlert("MAX_NUM_MAKE_CDMAPS_LAYERS was exceeded");
    return -2;
  }
  char folderPath[MAX_PATH + 1];
  if (!GetDirectoryFromID(item->folder, folderPath)) return -3;
  std::string path = std::string(folderPath) + item->name;
  if (!ItemExists(0, 0, path.c_str())) return -3;
  LayerFileImage image;
  i32 status = ReadLayerHead(path, &image);
  if (status != 0) return status;
  if (image.objectCount <= 0) return 0;
  WriterEntry* e = EntryAt(used);
  snprintf(e->base, sizeof e->base, "%s", base);
  snprintf(e->layer, sizeof e->layer, "%s", image.name);
  CleanMapLineText(e->layer, 31);
  e->code = LayerCodeChar(used);
  return 0;
}

i32 PrintQRLayerFile(const char* folderPath, const char* fileName, const char* code) {
  std::string path = std::string(folderPath) + fileName;
  if (!ItemExists(0, 0, path.c_str())) return 0;
  LayerFileImage image;
  i32 status = ReadLayerHead(path, &image);
  if (status != 0 || image.objectCount <= 0) return status;
  char line[160];
  snprintf(line, sizeof line, "%s %ld %ld %ld %ld %ld", code, (long)image.bounds.xMin, (long)image.bounds.yMin,
           (long)image.bounds.xMax, (long)image.bounds.yMax, (long)image.objectCount);
  return WriteIndexLine(line);
}

i32 WriteCDMapEntry(const char* folderPath) {
  if (!gTable) return -12;
  StoreSetMessageText(folderPath);
  char name[64] = {}, code[16] = {};
  std::string nameDotMap = std::string(folderPath) + "name.map";
  i32 status = GetMapNameFromNameDotMapFile(nameDotMap.c_str(), name, code);
  if (status != 0) return status;
  CleanMapLineText(name, 41);
  CleanMapLineText(code, 6);
  const char* folder = folderPath[0] && folderPath[1] == ':' ? folderPath + 2 : folderPath;
  // Blank-separated lines cannot carry a blank in the folder, an empty code
  // or an empty name (the reader would lose the separator): tabs can.
  bool tabs = strchr(folder, ' ') || !code[0] || !name[0] || strchr(code, ' ');
  char line[600];
  snprintf(line, sizeof line, tabs ? "%s\t%s\t%s" : "%s %s %s", folder, code, name);
  if (strlen(line) > (size_t)kIndexLineMax) {
    char text[256], shown[768];
    GetMessageString(kMsgIndexLineTooLong, text);
    snprintf(shown, sizeof shown, text, folderPath);
    StopAlert(shown);
    return 0;  // the rest of the index stays usable
  }
  status = WriteIndexLine(line);
  for (i32 i = 0; status == 0 && i < kStandardLayerMax && EntryAt(i)->base[0]; ++i) {
    char codeText[2] = {EntryAt(i)->code, 0};
    status = PrintQRLayerFile(folderPath, (std::string(EntryAt(i)->base) + ".LYR").c_str(), codeText);
  }
  return status;
}

i32 MakeCDMapsFile(const char* pathText) {
  if (gTable) DisposeHandle(gTable);
  gTable = MyNewHandle(kStandardLayerMax * (i32)sizeof(WriterEntry));
  if (!gTable) {
    ReportTechError("MakeCDMapsFile()", "MyNewHandle()", memFullErr);
    return memFullErr;
  }
  std::string path = pathText ? pathText : "";
  i32 status = 0;
  size_t slash = path.find('\\');
  if (path.size() < 2 || path[1] != ':')
    status = -4;
  else if (slash == std::string::npos)
    status = -5;
  else if (slash >= 32)
    status = -6;
  // The folder may come from a partner: it names a folder on a local drive
  // and nothing else (no "..", stream colon or device).
  else if (!IsSafeIndexFolder(path.c_str() + 2))
    status = -7;
  if (status != 0) {
    DisposeHandle(gTable);
    gTable = nullptr;
    return status;
  }
  std::string volumeLine = path.substr(0, slash);
  if (path.back() != '\\') path += '\\';
  std::string indexPath = path + kIndexFileName;
  // The index is written beside itself and replaces the old one only when
  // complete, so a failed run leaves the index it had.
  char temp[MAX_PATH + 1] = "";
  gWriteFailure = {};
  // Named as a replacement names its own: one a crash leaves in a folder
  // the start looks after is removed there.
  status = CreateTemporaryBeside(indexPath.c_str(), temp);
  if (status != 0) {
    temp[0] = 0;
    NoteWriteFailure("GetTempFileNameA()");
  }
  if (status == 0) status = WalkMapFolders(path.c_str(), CollectMapFolder);
  bool opened = false;
  if (status == 0) {
    memset(&gIndex, 0, sizeof gIndex);
    status = FSOpenBuf(0, 0, temp, &gIndex, kIndexBufferSize, 0);
    opened = status == 0;
    if (!opened) NoteWriteFailure("FSOpenBuf()");
  }
  if (opened) {
    gOutput = &gIndex;
    status = WriteIndexLine(volumeLine.c_str());
    for (i32 i = 0; status == 0 && i < kStandardLayerMax && EntryAt(i)->base[0]; ++i) {
      char line[80];
      snprintf(line, sizeof line, "%c %s, %s", EntryAt(i)->code, EntryAt(i)->base, EntryAt(i)->layer);
      status = WriteIndexLine(line);
    }
    if (status == 0) status = WriteIndexLine(kIndexMapsLine);
    if (status == 0) status = WalkMapFolders(path.c_str(), WriteCDMapEntry);
  }
  StoreSetMessageText("");
  DisposeHandle(gTable);
  gTable = nullptr;
  if (opened) {
    if (status == 0 && (status = FSWriteIfDirtyBuf(&gIndex)) != 0) NoteWriteFailure("FSWriteIfDirtyBuf()");
    if (status == 0 && (status = FSFlush(gIndex.ref)) != 0) NoteWriteFailure("FSFlush()");
    i32 closing = FSCloseBuf(&gIndex);
    if (status == 0 && closing != 0) {
      status = closing;
      NoteWriteFailure("FSCloseBuf()");
    }
    gOutput = nullptr;
  }
  if (status == 0 && ReplaceFileWithTemporary(temp, indexPath.c_str()) != 0) {
    status = -1;
    NoteWriteFailure("MoveFileExA()");
  }
  if (status != 0 && temp[0]) DeleteTemporaryFile(temp);
  // A failure of the walk was told where it happened; one of the index's
  // own writes is told here, with the file and the reason.
  if (status != 0 && gWriteFailure.callee)
    ReportFileNotWritten("MakeCDMapsFile()", gWriteFailure.callee, status, indexPath.c_str(), gWriteFailure.why);
  return status;
}
