// Showing objects on the map in two steps: ShowOnMap queues them with a
// zoom mode, a select mode and a focus point; ShowPendingObjects (the idle
// step, or a partner handler that needs the result at once) changes the
// view, turns their maps and layers on, selects them and moves the focus.
#pragma once
#include "geometry/world_coords.h"
#include "resources/message_numbers.h"
#include "store/records/object_id.h"
#include "toolbox/memory/memory.h"

enum : i16 {
  kZoomFit = 4,
  kZoomShow = 5,
  kZoomCentre = 6,
  kZoom4500 = 7,
  kZoomNone = 10,
  kSelectReplace = 8,
  kSelectLeave = 9,
  kSelectDrawOnce = 11,
};
enum : i32 {
  kShowClear = 0,
  kShowAdd = 1,
  kShowEndBatch = 2,
  kShowReplace = 3,
  kShowMarginPixels = 10,
};

struct PendingShowListRec {
  Handle objects;  // ObjectRefs in the order added
  WPoint focus;    // y = -1: none
  i16 zoomMode;
  i16 selectMode;
};
// The show queue and its flags are one record owned by show_on_map.cpp; the
// names below read it, the setters beside them change it.
extern const PendingShowListRec& PendingShowList;  // ShowOnMap, SetPendingShowFocus, DisposePendingShowList
// SetResolveAliasesOnShow: queued aliases are measured by their targets
// (ShowAllCollected sets it, and it stays set).
extern const i32& ResolveAliasesOnShow;
// SetSuppressSelectionHighlight: selecting does not draw while it is set.
extern const i32& SuppressSelectionHighlight;

// The focus point the queue moves to (y = -1: none), after the objects are queued.
void SetPendingShowFocus(WPoint focus);
void SetResolveAliasesOnShow(i32 on);
void SetSuppressSelectionHighlight(i32 on);
// Frees the queue's list; the next queueing makes a new one.
void DisposePendingShowList();

// One queueing: what the queue does, with which object or list, and how
// the objects are shown once the idle step gets to them.
struct ShowRequest {
  i32 operation = kShowClear;  // kShowClear, kShowAdd, kShowEndBatch or kShowReplace
  ObjectRef object = {0, 0, 0};
  // ObjectRefs to add at once (kShowAdd only); its first stands for the object.
  Handle list = nullptr;
  i16 selectMode = kSelectReplace;
  i16 zoomMode = kZoomShow;
};
// Queues (see the operations above). 0, -1 or a status.
i32 ShowOnMap(const ShowRequest& request);
// Queues every collected object (clear, add, end of batch); 0.
i32 ShowAllCollected();
// The object's representative point (and its rect); ALIAS leaves point unchanged. 0 or a status.
i32 GetShowPoint(i32 mapID, i32 layerID, i32 position, WPoint* point, WRect* rect, i32 centre);
// The number of queued objects.
i32 CountPendingObjects();
// A queued object that moved follows its new record; 0.
i32 RenumberPendingObject(i32 oldMapID, i32 oldLayerID, i32 oldPosition, i32 newMapID, i32 newLayerID, i32 newPosition);
// Drops every queued object and the focus: their positions no longer name
// them once a layer file was rewritten (compaction).
void ForgetPendingObjects();
// Drops the queued objects of a removed map ((map, -1)) or deleted layer ((0, layer)).
void RemoveMapOrLayerFromPending(i32 mapID, i32 layerID);

// The line naming one object in the message bar; until the tools install
// theirs, the object's full name is shown.
typedef void (*ShowObjectMessageProc)(i32 mapID, i32 layerID, i32 position);
void InstallShowObjectMessage(ShowObjectMessageProc proc);
ShowObjectMessageProc InstalledShowObjectMessage();
void ShowObjectMessage(i32 mapID, i32 layerID, i32 position);
