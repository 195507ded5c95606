/*
 * Answers partners' messages about layers: looking one up, creating it, changing its attributes
 * and deleting its files map by map. The handlers copy their parameters into fixed buffers and
 * resolve names to indexes or IDs; those that change something test the user's permission or the
 * partner's rights before they touch the layer table. Creating and changing share one routine,
 * which applies the attribute keywords and tells whether the map needs redrawing. Lookup and
 * creation answer with OVL!, while the other two report through their return status and messages
 * to the user.
 */
#include "partners/commands/layer_commands.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "partners/commands/partner_reply.h"
#include "partners/commands/partner_rights.h"
#include "partners/commands/reply_list.h"
#include "partners/message_text.h"
#include "render/invalidation.h"
#include "resources/message_numbers.h"
#include "store/edits/object_remove.h"
#include "store/tables/layer_lists.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/settings_block.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

const i32 kLowestScale = 500;
const i32 kHighestScale = 262144000;

// A layerID of -1 goes out as empty OVID text, so the partner doesn't receive -1 as if it were an
// ID.
i32 ReplyOVL(const char* answer, i32 layerID) {
  char id[16] = "";
  if (layerID != -1) snprintf(id, sizeof id, "%ld", (long)layerID);
  IACParam params[] = {
      {"ANSR", kIACTextKind, answer}, {"OVID", kIACTextKind, id}, {"ATBS", kIACTextKind, ""}, {"", 0, nullptr}};
  return ReplyToPartner("OVL!", params);
}

// Applies the attribute keywords to the layer; 1 when the drawing changed.
i32 ApplyLayerAttributes(LayerRecord* layer, const char* attributes) {
  // Ownership and lock are taken apart here and joined again below, so a keyword for one leaves
  // the other as it was. Of opposite keywords, APPOWNED beats VELDRANOWNED and LOCKEDYES beats
  // LOCKEDNO. An unlocked program layer given APPOWNED ends as kLockPartnerUnlocked.
  i32 partner = IsPartnerLock(layer->lockState);
  i32 locked = IsLockClosed(layer->lockState);
  if (HasOptionKeyword(attributes, "VELDRANOWNED")) partner = 0;
  if (HasOptionKeyword(attributes, "APPOWNED")) partner = 1;
  if (HasOptionKeyword(attributes, "LOCKEDYES")) {
    locked = 1;
  } else if (HasOptionKeyword(attributes, "LOCKEDNO") || HasOptionKeyword(attributes, "UNLOCKED")) {
    locked = 0;
  }
  layer->lockState =
      partner ? (locked ? kLockPartnerLocked : kLockPartnerUnlocked) : (locked ? kLockOwnLocked : kLockOwnUnlocked);
  // This attribute has no "leave as it is": text without either keyword sets the bit, even if an
  // earlier message cleared it.
  if (HasOptionKeyword(attributes, "DELETEOK") || HasOptionKeyword(attributes, "DELETEYES")) {
    layer->flags &= ~1;
  } else {
    layer->flags |= 1;
  }
  if (HasOptionKeyword(attributes, "TEMPORARY")) layer->temporary = 1;
  if (HasOptionKeyword(attributes, "PERMANENT")) layer->temporary = 0;
  // Counts only shared graphics, show mode and scales; the ownership, lock, deletion and lifetime
  // changes above ask for no redraw.
  i32 changed = 0;
  i16 common = layer->commonGraphics;
  if (HasOptionKeyword(attributes, "INDIVIDUAL")) common = 0;
  if (HasOptionKeyword(attributes, "COMMON")) common = 1;
  changed |= common != layer->commonGraphics;
  layer->commonGraphics = common;
  u8 show = layer->showMode;
  // The position gives the mode number, 3 - i: SHOWNAMESMODE is 3 and HIDEMODE 0. The loop doesn't
  // stop at a match, so of several keywords the last in this order wins.
  const char* modes[] = {"SHOWNAMESMODE", "SHOWMODE", "RANGEMODE", "HIDEMODE"};
  for (i32 i = 0; i < 4; i++) {
    if (HasOptionKeyword(attributes, modes[i])) show = (u8)(3 - i);
  }
  changed |= show != layer->showMode;
  layer->showMode = show;
  struct {
    const char* keyword;
    i32* field;
  } scales[] = {{"NAMESSCALE", &layer->nameScale},
                {"LOVISSCALE", &layer->lowScale},
                {"HIVISSCALE", &layer->highScale},
                {"DOTSSCALE", &layer->dotScale}};
  for (const auto& scale : scales) {
    i32 value = GetKeywordNumber(scale.keyword, attributes);
    // The -1 for an absent keyword fails this test and keeps the old scale.
    if (value > 0 && value != *scale.field) {
      *scale.field = value;
      changed = 1;
    }
  }
  return changed;
}

// The layer's files on one map go; the user's locks and refusals are not
// the partner's, whose rights were checked.
i32 DeleteLayerFilesOnMap(i32 mapIndex, i32 layerID) {
  i32 layer = LayerIDToIndex(layerID);
  if (layer < 0) return kFailed;
  return DeleteLayer(LayerList, layer, mapIndex, 1) == 0 ? 0 : kFailed;
}

// REMOVELAYER: the layer row goes once no map holds objects on it.
i32 RemoveEmptyLayer(i32 layerID) {
  i32 objects = 0, files = 0;
  CountLayerObjects(layerID, 0, &objects, &files);
  i32 layer = LayerIDToIndex(layerID);
  // A layer that still holds objects stays and the call succeeds, as it does when the layer is
  // already gone.
  if (objects != 0 || layer < 0) return 0;
  if (DeleteLayer(LayerList, layer, -1, 0) != 0) return kFailed;
  RebuildLayerIDCache();
  return 0;
}

// The value -1 stands both for all maps and for a name that wasn't found, so only ALLMAPS may
// return 0 with it. Without the last test a misspelt name would send HandleDLOV through every map.
i32 MapTextToID(const char* text, i32* mapID) {
  if (!text[0] || strcmp(text, "USER") == 0) {
    *mapID = MapNameToID(kUserMapName);
  } else if (strcmp(text, "ALLMAPS") == 0) {
    *mapID = -1;
    return 0;
  } else {
    *mapID = MapNameToID(text);
  }
  return *mapID == -1 ? kFailed : 0;
}

}  // namespace

i32 GetKeywordNumber(const char* keyword, const char* text) {
  const char* at = text ? strstr(text, keyword) : nullptr;
  if (!at) return -1;
  at += strlen(keyword);
  while (*at == ' ' || *at == ',' || *at == '\t') at++;
  if (!isdigit((unsigned char)*at)) return -1;
  long long value = 0;
  // A comma belongs to the number only when a digit follows it. "1,500,000" is read as 1, 15, 150
  // and so on to 1500000, while the comma in "5000, COMMON" ends the number.
  for (; isdigit((unsigned char)*at) || (*at == ',' && isdigit((unsigned char)at[1])); at++) {
    if (*at == ',') continue;
    value = value * 10 + (*at - '0');
    if (value > kHighestScale) value = kHighestScale;  // saturates instead of wrapping
  }
  // The lower limit has to wait for the last digit, because larger numbers pass through small
  // values while being read. Both 0 and 200 become 500.
  if (value < kLowestScale) value = kLowestScale;
  return (i32)value;
}

i32 HandleOVX(const char* message) {
  char name[32] = "";
  if (GetIACParam(message, "NAME", name, 31, 1) != 0) return kFailed;
  i32 layerID = LayerNameToID(name);
  return ReplyOVL(layerID == -1 ? "N" : "Y", layerID);
}

i32 HandleSLAT(const char* message) {
  char name[32] = "", attributes[256] = "";
  if (GetIACParam(message, "NAME", name, 31, 1) != 0) return kFailed;
  if (GetIACParam(message, "ATBS", attributes, 255, 1) != 0) return kFailed;
  i32 index = LayerNameToIndex(name);
  if (index < 0) {
    char text[kResourceStringSize];
    StopAlert(GetMessageString(kLayerNotFoundMessage, text));
    return kFailed;
  }
  // A refusal returns 0, unlike an unknown layer. Earlier refusals are dropped first, so that the
  // user is told of this one only.
  if (!gSettings.EditPermission) {
    ForgetPartnerRefusal();
    NotePartnerRefusal(kPartnerNoEditPermission, 0, 0);
    TellPartnerRefusal();
    return 0;
  }
  if (ApplyLayerAttributes(EditLayerAt(index), attributes)) InvalidateMapWindow();
  return 0;
}

i32 HandleMKOV(const char* message) {
  char name[32] = "", flag[2] = "", attributes[256] = "";
  if (GetIACParam(message, "NAME", name, 31, 1) != 0) return kFailed;
  GetIACParam(message, "FLAG", flag, 1, 0);
  i32 hasAttributes = GetIACParam(message, "ATBS", attributes, 255, 0) == 0;
  i32 index = LayerNameToIndex(name);
  // The program's own layers are never taken over.
  if (!gSettings.EditPermission || (index >= 0 && !IsPartnerLock(LayerAt(index)->lockState))) {
    ForgetPartnerRefusal();
    if (!gSettings.EditPermission) NotePartnerRefusal(kPartnerNoEditPermission, 0, 0);
    TellPartnerRefusal();
    return ReplyOVL("N", index >= 0 ? LayerAt(index)->layerID : -1);
  }
  // Without FLAG the buffer stays empty and the layer is permanent.
  i32 temporary = flag[0] == 'T' || flag[0] == 'B';
  if (index < 0) {
    i32 status = AddLayer(name, 1, 0, 0, temporary, &index);
    if (status != 0) return status;
  }
  // An existing partner layer takes the same path as a new one: lock and lifetime are reset first,
  // then the keywords may override both.
  LayerRecord* layer = EditLayerAt(index);
  layer->lockState = kLockPartnerLocked;
  layer->temporary = temporary;
  if (hasAttributes && ApplyLayerAttributes(layer, attributes)) InvalidateMapWindow();
  RebuildLayerIDCache();
  return ReplyOVL("Y", LayerAt(index)->layerID);
}

i32 HandleDLOV(const char* message) {
  ForgetPartnerRefusal();
  char layerName[32] = "", mapText[42] = "", options[256] = "";
  if (GetIACParam(message, "LAYR", layerName, 31, 1) != 0) return kFailed;
  GetIACParam(message, "MAP ", mapText, 41, 0);
  GetIACParam(message, "OPTN", options, 255, 0);
  i32 layerID = LayerNameToID(layerName);
  i32 mapID = -1;
  // With an unknown layer or map there is nothing to delete, which counts as success.
  if (layerID == -1 || MapTextToID(mapText, &mapID) != 0) return 0;
  char psig[5];
  ReadSenderPSIG(message, psig);
  // Each map by its own rights: one that refuses keeps its files, the
  // others lose theirs, and the user is told which maps kept the layer.
  std::string skipped;
  i32 status = 0;
  // A failed deletion ends the loop; maps already handled are not restored.
  for (i32 m = 0; m < MapCount && status == 0; m++) {
    if (mapID != -1 && MapAt(m)->mapID != mapID) continue;
    // Tested before the rights, so a map without this layer is not reported as having kept it.
    if (LayerIDToFileIndex(m, layerID) < 0) continue;
    if (!PartnerMayEdit(MapAt(m)->mapID, layerID, kPartnerDeleteRight, psig)) {
      skipped += std::string(skipped.empty() ? "" : ", ") + "\"" + MapAt(m)->name + "\"";
      continue;
    }
    status = DeleteLayerFilesOnMap(m, layerID);
  }
  // A skipped map still has its files of this layer, so the row must stay.
  if (status == 0 && skipped.empty() && HasOptionKeyword(options, "REMOVELAYER")) status = RemoveEmptyLayer(layerID);
  // One named map gets the refusal itself. For all maps a single message lists the names collected
  // above, such as "Roads", "Parks".
  if (mapID != -1) {
    TellPartnerRefusal();
  } else if (!skipped.empty()) {
    ForgetPartnerRefusal();
    char format[kResourceStringSize], text[kResourceStringSize + 400];
    GetMessageString(kMsgPartnerLayerSkipped, format);
    snprintf(text, sizeof text, format, layerName, skipped.c_str());
    ShowInMessageBar(text);
  }
  return status;
}
