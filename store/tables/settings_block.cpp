/*
 * Holds the one settings block and fills it with known values. When no usable file is found,
 * LoadSettings calls SetSettingsDefaults; it then calls ResetSettingsRunState in either case,
 * which must come second because the defaults zero the whole block, run state included.
 * SanitizeSettingsTexts runs on a block just copied from a file, before its texts are used as
 * strings.
 */
#include "store/tables/settings_block.h"

#include <cstring>

namespace {
// Aligned so that fields at aligned offsets are aligned in memory too.
alignas(8) SettingsBlock gSettingsImage;
}  // namespace

const SettingsBlock& gSettings = gSettingsImage;

SettingsBlock& EditSettings() { return gSettingsImage; }

SettingsView* MakeEmptySettingsView(SettingsView* view) {
  memset(view, 0, sizeof(*view));
  view->rect = ZeroWRect;
  // Set after the zeroing, because a marker left at 0 would mean the whole-world view.
  view->bitmapMarker = -1;
  return view;
}

SettingsView* MakeWorldSettingsView(SettingsView* view) {
  memset(view, 0, sizeof(*view));
  view->rect = WorldWRect;
  view->bitmapMarker = 0;
  return view;
}

static Point NotPlaced() {
  Point p;
  p.v = kBoxNotPlaced;
  p.h = kBoxNotPlaced;
  return p;
}

void SetSettingsDefaults(SettingsBlock* b) {
  // Fields that are "kept" (the marked point) and the undo area have no
  // default of their own; starting them from zero keeps the image defined.
  memset(b, 0, sizeof(*b));
  b->backgroundColour = 1;
  b->arrowFromCorner = 1;
  b->zoomFromCorner = 1;
  b->rectFromCorner = 1;
  b->circleFromCorner = 0;
  b->LatLongFormat = 2;
  b->GridShown = 0;
  b->gridIntermediate = 0;
  b->gridBelow = 0;
  // With unit 5 below, the scale reads "1 in = N" miles.
  b->ScaleDisplayMode = 1;
  b->DistanceUnit = 5;
  b->ScaleBarShown = 0;
  b->ScaleBarPosition = NotPlaced();
  b->ScaleBarParts[0] = 1;
  b->ScaleBarParts[1] = 1;
  b->ScaleBarParts[2] = 0;
  b->ScaleBarParts[3] = 0;
  b->LegendShown = 0;
  b->LegendPosition = NotPlaced();
  b->LegendMode = 1;
  b->TimeStampShown = 0;
  b->TimeStampPosition = NotPlaced();
  b->DateLineKind = 1;
  b->TimeLineKind = 1;
  b->SortMapListByName = 1;
  b->layerListAlphabetical = 0;
  MakeWorldSettingsView(&b->EntryView);
  b->RefViewShown = 0;
  b->RefViewPosition = NotPlaced();
  MakeEmptySettingsView(&b->ReferenceView);
  b->ResizeMapWindowToView = 0;
  b->AllowAnyReferenceView = 0;
  b->SortViewsByMap = 0;
  b->IncludeSharedViews = 1;
  b->MarkedPointShown = 0;
}

void ResetSettingsRunState(SettingsBlock* b, i32 userAccess, i32 inBackground) {
  b->CurrentTool = 0;
  b->InBackground = inBackground;
  // Levels 0 and 1 get 0; 2 and up get 1.
  b->EditPermission = userAccess >= 2 ? 1 : 0;
  b->LastEditLayerID = -1;
  b->EditMapID = -1;
  // Run IDs start at 1000, the base that the ID-to-index caches subtract to get a slot.
  b->NextLayerID = 1000;
  b->NextMapID = 1000;
  b->DrawStopPoint.mapID = -1;
  b->DrawStopPoint.layerID = -1;
  b->DrawStopPoint.position = -1;
  // The undo bytes themselves are left as loaded; kind 0 marks them as meaningless.
  b->UndoKind = 0;
  b->UseAlertBox = 1;
  b->Quitting = 0;
}

// Overwrites the last byte even when it held text, so a full 32-byte name keeps 31 characters.
static void EndField(char* field, size_t size) { field[size - 1] = 0; }

static void EndViewTexts(SettingsView* v) {
  EndField(v->viewName, sizeof(v->viewName));
  EndField(v->mapName, sizeof(v->mapName));
  EndField(v->fileName, sizeof(v->fileName));
}

void SanitizeSettingsTexts(SettingsBlock* b) {
  EndField(b->CustomDateText, sizeof(b->CustomDateText));
  EndField(b->CustomTimeText, sizeof(b->CustomTimeText));
  EndField(b->TimeStampComment, sizeof(b->TimeStampComment));
  EndViewTexts(&b->EntryView);
  EndViewTexts(&b->ReferenceView);
  if (b->LegendMode > 1) b->LegendMode = 1;
}
