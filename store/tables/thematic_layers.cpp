/*
 * Scans layer file records for a non-zero control number, across the maps for one layer or within
 * a single map, and hands back the first hit's controlling partner. The cached form keeps one
 * layer's answer in the three statics below. That answer stays until a reset or a query for
 * another layer ID, so callers must reset it once control numbers may have changed.
 */
#include "store/tables/thematic_layers.h"

#include "store/tables/map_table.h"

static i32 gCachedLayerID = -1;
static i32 gCachedPartner = -1;
static i32 gCachedAnswer = 0;

i32 IsLayerThematic(i32 layerID, i32* partner) {
  if (partner) *partner = -1;
  for (i32 m = 0; MapList && m < MapCount; ++m)
    for (i32 f = 0; f < MapAt(m)->layerFileCount; ++f) {
      const LayerFileRecord* lf = LayerFileAt(m, f);
      if (lf->layerID == layerID && lf->controlNumber != 0) {
        if (partner) *partner = lf->controllingPartner;
        return 1;
      }
    }
  return 0;
}

i32 IsLayerThematicCached(i32 layerID, i32* partner, i32 reset) {
  if (reset) {
    gCachedLayerID = -1;
    gCachedPartner = -1;
    gCachedAnswer = 0;
    return 0;
  }
  if (layerID != gCachedLayerID) {
    i32 found = -1;
    gCachedAnswer = IsLayerThematic(layerID, partner ? &found : nullptr);
    gCachedPartner = partner ? found : -1;
    gCachedLayerID = layerID;
  }
  if (partner) *partner = gCachedPartner;
  return gCachedAnswer;
}

i32 IsMapRecordThematic(const MapRecord& map, i32* partner) {
  if (partner) *partner = -1;
  // A record without a files handle counts as not thematic; the handle is dereferenced just below.
  if (!map.layerFiles) return 0;
  const LayerFileRecord* files = reinterpret_cast<const LayerFileRecord*>(*map.layerFiles);
  for (i32 f = 0; f < map.layerFileCount; ++f) {
    if (files[f].controlNumber != 0) {
      if (partner) *partner = files[f].controllingPartner;
      return 1;
    }
  }
  return 0;
}

i32 IsMapThematic(i32 mapIndex, i32* partner) {
  if (partner) *partner = -1;
  if (!MapList || mapIndex < 0 || mapIndex >= MapCount) return 0;
  return IsMapRecordThematic(*MapAt(mapIndex), partner);
}

i32 IsMapThematicByOther(i32 mapIndex, i32 partner) {
  if (!MapList || mapIndex < 0 || mapIndex >= MapCount) return 0;
  for (i32 f = 0; f < MapAt(mapIndex)->layerFileCount; ++f) {
    const LayerFileRecord* lf = LayerFileAt(mapIndex, f);
    // A controlled file whose partner is -1 does not count. Asked for partner 2, files held by -1
    // and 2 give 0, and one held by 3 gives 1.
    if (lf->controlNumber != 0 && lf->controllingPartner != -1 && lf->controllingPartner != partner) return 1;
  }
  return 0;
}
