/*
 * Composes the message-bar line for an object and shows it. The line is the object's name with its
 * layer, map and class, except for a V00 object that matches the remembered vector hit, where it
 * is the length of that hit's u and v. The hit sits in one record that lasts until the next
 * RememberVectorHit or ForgetVectorHit, so it must be set before the message is formatted.
 * InstallObjectMessage registers the writer as a hook.
 */
#include "shell/tools/object_message.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "exchange/search/show_on_map.h"
#include "render/cfcc_names.h"
#include "shell/bars/message_object.h"
#include "shell/config_file.h"
#include "shell/message_bar.h"
#include "store/records/object_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "toolbox/glue/window_glue.h"

namespace {

VectorHitRec gVectorHit = {{-1, -1, -1}, 0, 0};

}  // namespace

const VectorHitRec& VectorHit = gVectorHit;

void RememberVectorHit(i32 mapID, i32 layerID, i32 position, float u, float v) {
  gVectorHit.ref = ObjectRef{mapID, layerID, position};
  gVectorHit.u = u;
  gVectorHit.v = v;
}

// Clearing the ref is enough, because u and v are read only after the ref has matched.
void ForgetVectorHit() { gVectorHit.ref = ObjectRef{-1, -1, -1}; }

namespace {

bool IsVectorHitOn(i32 mapID, i32 layerID, i32 position) {
  return VectorHit.ref.mapID == mapID && VectorHit.ref.layerID == layerID && VectorHit.ref.position == position;
}

void AppendPlaceAndClass(i32 mapID, i32 layerID, const char* cfcc, i32 withCode, char* out, size_t size) {
  i32 li = LayerIDToIndex(layerID), mi = MapIDToIndex(mapID);
  const char* layerName = li >= 0 ? LayerAt(li)->name : "";
  const char* mapName = mi >= 0 ? MapAt(mi)->name : "";
  // Each append measures the text so far and passes on only the room left, so long names are cut
  // at the end of the buffer.
  size_t used = std::strlen(out);
  std::snprintf(out + used, size - used, " (%s, %s)", layerName, mapName);
  char described[256] = "";
  if (withCode)
    GetCFCCEntry(cfcc, described);
  else
    GetCFCCDescription(cfcc, described);
  if (described[0]) {
    used = std::strlen(out);
    std::snprintf(out + used, size - used, " [%s]", described);
  }
}

}  // namespace

i32 FormatObjectMessage(i32 mapID, i32 layerID, i32 position, char* out) {
  const size_t size = 512;
  out[0] = 0;
  i32 mi, fi;
  i32 err = AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
  if (err) return err;
  BufferedFile* f = CurrentObjFile();
  i32 withCode = gConfig.showCFCCCode;
  // While the secondary button is down the id goes in front and the class code is shown whatever
  // the setting says.
  if (SecondaryButtonDown()) {
    ObjectID id;
    err = FSGetObjectID(f, position, &id);
    if (err) return err;
    char idText[32];
    std::snprintf(out, size, "[%s] ", ObjectIDToText(id, idText));
    withCode = 1;
  }
  char name[256];
  err = FSGetObjectFullName(f, position, name);
  if (err) return err;
  size_t used = std::strlen(out);
  std::snprintf(out + used, size - used, "%s", name);
  u8 code[4];
  // An unreadable class is no failure: the line then stays the name alone.
  if (FSGetObjectCFCC(f, position, code)) return noErr;
  char cfcc[4] = {(char)code[0], (char)code[1], (char)code[2], 0};
  if (std::strcmp(cfcc, "V00") != 0 || !IsVectorHitOn(mapID, layerID, position)) {
    AppendPlaceAndClass(mapID, layerID, cfcc, withCode, out, size);
    return noErr;
  }
  // A vector's line is its length in the unit word that ends its name.
  const char* unitWord = std::strrchr(out, ' ');
  // The unit word points into out, which is overwritten below, so it is copied first, with its
  // leading space. A name ending in " knots" with u 3 and v 4 gives "5.000000 knots".
  char tail[256];
  std::snprintf(tail, sizeof tail, "%s", unitWord ? unitWord : "");
  double length = std::sqrt((double)VectorHit.u * VectorHit.u + (double)VectorHit.v * VectorHit.v);
  std::snprintf(out, size, "%f%s", length, tail);
  return noErr;
}

i32 WriteObjectMessage(i32 mapID, i32 layerID, i32 position) {
  char text[512];
  // Formatting comes before the first change to the bar, so a failure leaves the old message
  // standing.
  i32 err = FormatObjectMessage(mapID, layerID, position, text);
  if (err) return err;
  SetMessageText("NEXTMESSAGEOBJECT");
  SetMessageText(text);
  SetMessageObject(mapID, layerID, position);
  return noErr;
}

namespace {
void ShowObjectMessageLine(i32 mapID, i32 layerID, i32 position) { WriteObjectMessage(mapID, layerID, position); }
}  // namespace

void InstallObjectMessage() { InstallShowObjectMessage(ShowObjectMessageLine); }
