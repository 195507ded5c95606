/*
 * Builds the text of a reply in one shared record, and looks up the objects that request lines
 * name. A handler makes the list, sets the line options, lets a builder append object after
 * object, reads the text and disposes of it. Both builders append to the same list, so a second
 * one cannot be made while the first is still wanted.
 */
#include "partners/commands/reply_list.h"

#include <cstdio>
#include <cstring>

#include "exchange/export/export_object.h"
#include "partners/commands/partner_numbers.h"
#include "store/edits/object_find.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"

namespace {

struct ReplyListRec {
  CHARH text;
  i32 used;
  i32 withType;
  i32 withName;
  i32 withLatLong;
};

ReplyListRec gList = {nullptr, 0, 0, 0, 0};

}  // namespace

const CHARH& ReplyListText = gList.text;
const i32& ReplyListUsed = gList.used;
const i32& ReplyListWithType = gList.withType;
const i32& ReplyListWithName = gList.withName;
const i32& ReplyListWithLatLong = gList.withLatLong;

namespace {

const i32 kBytesPerObject = 200;
const i32 kListFileBuffer = 10000;

// The words stand in type-number order from 1, so type 1 gives kWords[0], RECTANGLE; the range
// test keeps other numbers from indexing outside the table.
const char* ReplyTypeWord(u8 type) {
  static const char* const kWords[] = {"RECTANGLE", "CIRCLE", "POINT", "POLYLINE", "POLYGON", "TEXT", "PICT", "ALIAS"};
  return type >= kObjectRect && type <= kObjectAlias ? kWords[type - 1] : "UNKNOWN";
}

// The walkers hand their callback one untyped pointer, so the builder travels in it and is cast
// back here; its status is returned unchanged to stop the walk.
i32 CallBuilder(i32 mapID, i32 layerID, i32 position, void* builder) {
  return ((ReplyListBuilder)builder)(mapID, layerID, position);
}

}  // namespace

// Frees an earlier list first, so a repeated call leaks nothing and a refused one leaves no list.
// The size is worked out in 64 bits: 10,737,418 objects need 2,147,483,601 bytes and pass, one
// more object is refused.
i32 CreateReplyList(i32 expectedCount) {
  DisposeReplyList();
  i64 size = (i64)expectedCount * kBytesPerObject + 1;
  if (expectedCount < 0 || size > 0x7FFFFFFF) return memFullErr;
  gList.text = MyNewHandle((i32)size);
  return ReplyListText ? 0 : memFullErr;
}

void DisposeReplyList() {
  if (gList.text) DisposeHandle(gList.text);
  gList.text = nullptr;
  gList.used = 0;
}

// The pointer leads into the handle's own block, so it must be used before the list grows or is
// disposed of.
const char* ReplyListContents() { return ReplyListText && ReplyListUsed ? *ReplyListText : ""; }

void SetReplyListOptions(const char* options) {
  gList.withType = HasOptionKeyword(options, "TYPE");
  gList.withName = HasOptionKeyword(options, "NAME");
  gList.withLatLong = HasOptionKeyword(options, "LATLONG");
}

i32 HasOptionKeyword(const char* options, const char* keyword) { return options && strstr(options, keyword) ? 1 : 0; }

i32 AppendObjectListLine(i32 mapID, i32 layerID, i32 position) {
  i32 mapIndex = 0, fileIndex = 0;
  i32 status = AllocateSpaceForFile(mapID, layerID, kObjFileType, kListFileBuffer, &mapIndex, &fileIndex);
  if (status != 0) return status;
  BufferedFile* file = CurrentObjFile();
  ObjectID id;
  if ((status = FSGetObjectID(file, position, &id)) != 0) return status;
  char idText[17], layer[40] = "", map[48] = "";
  ObjectIDToText(id, idText);
  LayerIDToName(layerID, layer);
  MapIDToName(mapID, map);
  // Besides the name there is room for 200: ID, layer and map take at most 16 + 39 + 47 characters
  // and two tabs, 104 in all, and a tab with the longest type word 10 more.
  char line[kObjectFullNameSize + 200];
  snprintf(line, sizeof line, "%s\t%s\t%s", idText, layer, map);
  u8 type = 0;
  if (ReplyListWithType || ReplyListWithLatLong) {
    if ((status = FSGetObjectType(file, position, &type)) != 0) return status;
  }
  if (ReplyListWithType) {
    strcat(line, "\t");
    strcat(line, ReplyTypeWord(type));
  }
  if (ReplyListWithName) {
    char name[kObjectFullNameSize] = "";
    if ((status = FSGetObjectFullName(file, position, name)) != 0) return status;
    strcat(line, "\t");
    strncat(line, name, kObjectFullNameSize - 1);
  }
  if (ReplyListWithLatLong) {
    WRect rect;
    if ((status = FSGetObjectWorldRect(file, position, &rect)) != 0) return status;
    i32 x = rect.xMin, y = rect.yMin;
    if (type != kObjectPoint) {
      // Added in 64 bits: 2,000,000,000 and 2,100,000,000 overflow 32 bits as a sum, though their
      // middle, 2,050,000,000, fits.
      x = (i32)(((i64)rect.xMin + rect.xMax) / 2);
      y = (i32)(((i64)rect.yMin + rect.yMax) / 2);
    }
    float latitude = (float)WorldYToDegrees(y), longitude = (float)WorldXToDegrees(x);
    size_t used = strlen(line);
    snprintf(line + used, sizeof line - used, "\t%f\t%f", latitude, longitude);
  }
  // Appended last, so a failed read above leaves no half line in the list.
  return AddLineToCHARH(&gList.text, &gList.used, line);
}

i32 AppendObjectQIEText(i32 mapID, i32 layerID, i32 position) {
  i32 status = 0;
  Handle text = ExportObjectToHandle(mapID, layerID, position, kExportQIE, &status);
  if (!text) return status ? status : kFailed;
  status = AddToCHARH(&gList.text, &gList.used, *text);
  DisposeHandle(text);
  return status;
}

// QIE wins over TYPE, NAME and LATLONG, which the QIE builder does not read.
ReplyListBuilder ChooseReplyListBuilder(const char* options) {
  return HasOptionKeyword(options, "QIE") ? AppendObjectQIEText : AppendObjectListLine;
}

i32 AppendSelectedObjects(ReplyListBuilder builder) { return ForEachSelectedObject(CallBuilder, (void*)builder, 1); }

i32 AppendObjectsInList(Handle list, ReplyListBuilder builder) {
  return ForEachObjectInList(list, CallBuilder, (void*)builder);
}

// The line's own map and layer come first, so a widened look cannot prefer a match elsewhere. With
// ANYLAYER, a line of unknown layer (-1) on map 7 skips that look and searches map 7 with layer
// filter 0.
i32 FindObjectOfLine(const ObjectLine& line, const char* options, ObjectRef* ref, i32* found) {
  *found = 0;
  i32 status = 0;
  if (line.layerID != -1 && line.mapID != -1) {
    status = FindObjectByID(line.idText, line.mapID, line.layerID, ref, found);
    if (status != 0 || *found) return status;
  }
  // ANYLAYER, ANYMAP and ANYUMAP widen the second look; -1 finds nothing.
  i32 layerFilter = HasOptionKeyword(options, "ANYLAYER") ? 0 : line.layerID;
  i32 mapFilter = HasOptionKeyword(options, "ANYMAP") ? 0 : HasOptionKeyword(options, "ANYUMAP") ? 1 : line.mapID;
  if (layerFilter == -1 || mapFilter == -1) return 0;
  return FindObjectByID(line.idText, mapFilter, layerFilter, ref, found);
}
