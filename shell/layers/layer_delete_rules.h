// Whether a layer of LayerList may be deleted from the layer list: by its
// lock and protection, by every map that holds a layer file of it (locked,
// indexed, a partner's that forbids deleting, another's without edit
// permission) and by thematic control. Delete and the deletion of a
// group's members ask the same question.
#pragma once
#include "store/tables/layer_record.h"
#include "toolbox/memory/status.h"

enum : i32 {
  kLayerDeleteAllowed = 0,
  kLayerDeleteDisabled = -1  // lock state or protection: Delete is simply not offered
};

// 0 allowed, -1 not offered, else the message number (25000 + n) that says why.
i32 LayerDeleteRefusal(i32 layerIndex);
// The same for a layer record of any table (the Layer List's copy).
i32 LayerRecordDeleteRefusal(const LayerRecord& layer);
// The refusal's text with the layer's name put in (at most 255 characters).
void FormatLayerDeleteRefusal(i32 message, const char* layerName, char* text);
