/*
 * Builds a map on disk from atlas features. The layers are registered first, because objects are
 * filed under their layer ids; the map is then created, and the features of one layer after
 * another are turned into objects, sorted and written. An object starts as an empty record that is
 * filled step by step at its position. Saving the tables, flushing the file cache and deriving the
 * block bounds come last, and a nonzero status ends the work.
 */
#include "tools/make_sample_map/sample_map_writer.h"

#include <cstring>

#include "store/compaction/block_bounds.h"
#include "store/records/object_copy.h"
#include "store/records/object_file.h"
#include "store/records/object_id.h"
#include "store/records/seg_record.h"
#include "store/records/summary_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_create.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "tools/make_sample_map/spatial_order.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"

namespace {

// The Census files are drawn at 1:10,000,000.
constexpr i32 kAtlasDigitizationScale = 10000000;

// Reads the summary record back, replaces its name key and writes it to the same offset, so the
// record must already exist at this position. The other fields are kept as found.
i32 SetNameKey(i32 mapID, i32 layerID, i32 position, const char* name) {
  FoundSummaryRecord found;
  i32 err = FindSummaryRecord(mapID, layerID, position, &found, 0);
  if (err) return err;
  MakeNameKey(name, found.rec.nameKey);
  i32 mi, fi;
  err = AllocateSpaceForFile(mapID, layerID, kSumFileType, 1024, &mi, &fi);
  if (err) return err;
  return FSSetSummaryRecord(CurrentSumFile(), found.offset, found.rec);
}

// Flattens the rings into one block of points, which the caller must dispose of. Rings of 5 and 4
// points give a count of 9, with the start mark on points 0 and 5. When the allocation fails,
// count is left untouched.
Handle PointsOf(const SampleObject& object, i32* count) {
  i32 n = 0;
  for (const auto& ring : object.rings) n += (i32)ring.size();
  Handle h = MyNewHandle(n * (i32)sizeof(WPoint));
  if (!h) return nullptr;
  WPoint* p = (WPoint*)*h;
  for (const auto& ring : object.rings) {
    for (size_t i = 0; i < ring.size(); ++i) {
      WPoint w = ring[i];
      ClampSegPoint(&w.x, &w.y);
      // The mark shares the word with the coordinate, so it goes in after clamping, which must see
      // the plain x value.
      if (i == 0) w.x = (i32)((u32)w.x | kPartStartBit);
      *p++ = w;
    }
  }
  *count = n;
  return h;
}

// The block bounds of every layer file of the map, as compaction leaves
// them, so that drawings of a part of the map skip whole blocks.
i32 WriteBlockBoundsFiles(i32 mapIndex) {
  CloseBufferedFiles();  // each .SUM is read on its own
  for (i32 f = 0; f < MapAt(mapIndex)->layerFileCount; ++f) {
    const LayerFileRecord* file = LayerFileAt(mapIndex, f);
    char sm2[48], sum[48];
    snprintf(sm2, sizeof sm2, "%s.SM2", file->baseName);
    snprintf(sum, sizeof sum, "%s.SUM", file->baseName);
    // The build starts zeroed and is ended on failure as well, before the status is looked at, so
    // leaving the loop early skips no cleanup.
    BlockBoundsBuild build = {};
    i32 status = BeginBlockBounds(&build);
    if (status == 0) status = BuildBlockBoundsOfFile(file->volume, file->folder, sum, &build);
    if (status == 0) status = WriteBlockBoundsFile(file->volume, file->folder, sm2, build);
    EndBlockBounds(&build);
    if (status != 0) return status;
  }
  return 0;
}

}  // namespace

// After the first failing step the later ones are skipped and its status is returned; an object
// already created is not removed here.
i32 WriteSampleObject(i32 mapID, i32 layerID, const SampleObject& object, const ObjectGraphics& graphics) {
  i32 count = 0;
  Handle points = PointsOf(object, &count);
  if (!points) {
    ReportTechError("WriteSampleObject()", "MyNewHandle()", memFullErr);
    return memFullErr;
  }
  char name[128];
  snprintf(name, sizeof name, "%s", object.name.c_str());
  // The capacity is at least 1: "Ohio" gives 4, an empty name gives 1. The name was cut to 127
  // bytes above, so the cast to i16 loses nothing.
  i16 capacity = (i16)(strlen(name) > 0 ? strlen(name) : 1);
  ObjectID id;
  NewObjectID(&id);
  i32 position = 0;
  NewObject polygon;
  polygon.mapID = mapID;
  polygon.layerID = layerID;
  polygon.type = kObjectPolygon;
  polygon.id = id;
  polygon.digitizationScale = kAtlasDigitizationScale;
  polygon.nameCapacity = capacity;
  polygon.vertexCount = count;
  polygon.vertexBytes = count * kSegRecordBaseSize;
  i32 err = CreateEmptyObject(polygon, &position);
  i32 mi, fi;
  if (!err) err = AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mi, &fi);
  if (!err) err = FSSetObjectName(CurrentObjFile(), position, "", name, 0);
  if (!err) err = FSSetObjectGraphics(CurrentObjFile(), position, graphics);
  if (!err) err = FSInitObjectSegments(CurrentObjFile(), position, points);
  // Outside the chain of checks, so the points are released whether or not the steps before
  // succeeded; nothing below uses them.
  DisposeHandle(points);
  if (!err) err = RecomputeObjectWRect(mapID, layerID, position);
  if (!err) err = SetNameKey(mapID, layerID, position, name);
  return err;
}

i32 WriteSampleMap(std::vector<SampleLayer>& layers, const char* mapName, const char* folderName, i32* outObjectCount) {
  *outObjectCount = 0;
  // Runs parallel to layers: entry l is the id under which the objects of layers[l] are stored.
  std::vector<i32> layerIDs;
  for (SampleLayer& layer : layers) {
    char name[64];
    snprintf(name, sizeof name, "%s", layer.name);
    i32 index;
    i32 err = AddLayer(name, 0, 0, 0, 0, &index);
    if (err) return err;
    LayerRecord* rec = EditLayerAt(index);
    rec->defaultGraphics = layer.graphics;
    rec->showMode = layer.showMode;
    // With another show mode the record keeps the scale AddLayer left in it.
    if (layer.showMode == 1) rec->highScale = layer.highScale;
    layerIDs.push_back(rec->layerID);
  }
  RebuildLayerIDCache();

  char name[64];
  snprintf(name, sizeof name, "%s", mapName);
  i32 mapIndex = -1;
  i32 err = CreateMap(ProgramVolume(), ProgramFolder(), name, folderName, "00000", &mapIndex);
  if (err) return err;
  i32 mapID = MapAt(mapIndex)->mapID;
  // The new map's border grows with every object; nobody is there to be told.
  SetExtendMapWarned(1);

  for (size_t l = 0; l < layers.size(); ++l) {
    std::vector<SampleObject> objects;
    for (const AtlasFeature& f : layers[l].features) AtlasFeatureToObjects(f, &objects);
    // Sorting is within one layer, and must precede writing because objects are stored in the
    // order of this list.
    SortObjectsSpatially(&objects);
    for (const SampleObject& o : objects) {
      // A failure here returns before the saving steps below; the count then tells how many
      // objects were written in full.
      err = WriteSampleObject(mapID, layerIDs[l], o, layers[l].graphics);
      if (err) return err;
      ++*outObjectCount;
    }
  }
  // The flush must precede the block bounds, which are computed from the .SUM files themselves and
  // would otherwise miss summary records still held in the cache. The final close runs even if one
  // of these steps fails.
  err = SaveLayerList();
  if (!err) err = SaveMaps();
  if (!err) err = FlushBufferedFiles();
  if (!err) err = WriteBlockBoundsFiles(mapIndex);
  CloseBufferedFiles();
  return err;
}
