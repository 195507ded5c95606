// The settings block: the user's preferences and the program's run state,
// saved whole as SETTING2.VDN. It is the one raw memory image among the
// program's files, so its layout is fixed here byte by byte: packed, fixed-
// width fields only, little-endian as the machine holds them, and checked
// below so that both builds write the same 1213 bytes.
//
// The fields are read through gSettings and written through EditSettings
// by the code that uses them; the run-state fields are reset at every load
// (ResetSettingsRunState).
#pragma once
#include <cstddef>

#include "geometry/world_coords.h"
#include "store/tables/undo_record.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

constexpr i32 kSettingsBlockSize = 1213;
constexpr i32 kSettingsViewSize = 140;
constexpr i32 kSettingsUndoSize = 475;
constexpr i16 kBoxNotPlaced = -32000;  // both halves of a box position not yet placed

#pragma pack(push, 1)

// A saved view as the settings block holds it: the view's fields in their
// order, back to back (140 bytes).
struct SettingsView {
  char viewName[32];  // at most 31 characters
  char mapName[42];   // at most 41 characters
  WRect rect;
  i32 bitmapMarker;  // -1 no view, 0 the whole-world view
  i32 inUserFolder;  // 1 = the view file lies in the user's VIEWS folder
  i32 thirdFlag;
  char fileName[32];  // at most 31 characters
  i16 volume;
  i32 dirRef;  // meaningful for one run only: re-pointed at every load
};

// The object at which the last drawing stopped: map ID, layer ID, position.
struct SettingsObjectRef {
  i32 mapID;
  i32 layerID;
  i32 position;
};

struct SettingsBlock {
  i16 backgroundColour;             //    0 choice in the Preferences colour list
  u8 arrowFromCorner;               //    2 1 rectangle from the corner, 0 circle from the centre
  u8 zoomFromCorner;                //    3
  u8 rectFromCorner;                //    4
  u8 circleFromCorner;              //    5
  i16 LatLongFormat;                //    6 0 degrees, 1 deg/min, 2 deg/min/sec
  i32 GridShown;                    //    8
  i32 gridIntermediate;             //   12
  i16 gridBelow;                    //   16 0 above the layers, 1 below
  i16 ScaleDisplayMode;             //   18 0 "1 : N", 1 "1 in = N units", 2 window distance
  i16 DistanceUnit;                 //   20 1 ft, 2 yd, 3 m, 4 km, 5 mi, 6 nautical mi
  i32 ScaleBarShown;                //   22
  Point ScaleBarPosition;           //   26
  i32 ScaleBarParts[4];             //   30 English line, metric line, "1 in = ...", "1cm = ..."
  i32 LegendShown;                  //   46
  Point LegendPosition;             //   50
  i16 LegendMode;                   //   54 0 from a picture, 1 from the layers
  i32 TimeStampShown;               //   56
  Point TimeStampPosition;          //   60
  i16 DateLineKind;                 //   64 0 none, 1 short, 2 long, 3 custom
  i16 TimeLineKind;                 //   66 0 none, 1 12-hour, 2 24-hour, 3 custom
  char CustomDateText[20];          //   68
  char CustomTimeText[20];          //   88
  char TimeStampComment[256];       //  108
  i16 reserved364;                  //  364
  i32 SortMapListByName;            //  366 1 by name, 0 by path
  i32 layerListAlphabetical;        //  370 1 alphabetical, 0 draw order
  SettingsView EntryView;           //  374
  i32 RefViewShown;                 //  514
  Point RefViewPosition;            //  518
  SettingsView ReferenceView;       //  522
  i32 ResizeMapWindowToView;        //  662
  i32 AllowAnyReferenceView;        //  666
  i32 SortViewsByMap;               //  670
  i32 IncludeSharedViews;           //  674
  i32 MarkedPointShown;             //  678
  WPoint MarkedPoint;               //  682
  i16 CurrentTool;                  //  690 run state
  i32 InBackground;                 //  692 run state
  i32 EditPermission;               //  696 run state
  i32 LastEditLayerID;              //  700 run state, -1: the layer of the last object created
  i32 EditMapID;                    //  704 run state: the remembered edit map (LastEditMapID)
  i32 NextLayerID;                  //  708 run state
  i32 NextMapID;                    //  712 run state
  SettingsObjectRef DrawStopPoint;  // 716 run state
  i16 UndoKind;                     //  728 run state
  UndoRecord Undo;                  //  730 meaningful only while UndoKind is non-zero
  i32 UseAlertBox;                  // 1205 run state (the live flag is the toolbox's)
  i32 Quitting;                     // 1209 run state
};

#pragma pack(pop)

static_assert(sizeof(SettingsView) == kSettingsViewSize, "a settings view is 140 bytes");
static_assert(sizeof(SettingsObjectRef) == 12, "an object reference is 12 bytes");
static_assert(sizeof(SettingsBlock) == kSettingsBlockSize, "SETTING2.VDN is 1213 bytes");
static_assert(offsetof(SettingsBlock, LatLongFormat) == 6, "layout");
static_assert(offsetof(SettingsBlock, ScaleBarPosition) == 26, "layout");
static_assert(offsetof(SettingsBlock, LegendMode) == 54, "layout");
static_assert(offsetof(SettingsBlock, CustomDateText) == 68, "layout");
static_assert(offsetof(SettingsBlock, TimeStampComment) == 108, "layout");
static_assert(offsetof(SettingsBlock, SortMapListByName) == 366, "layout");
static_assert(offsetof(SettingsBlock, EntryView) == 374, "layout");
static_assert(offsetof(SettingsBlock, RefViewShown) == 514, "layout");
static_assert(offsetof(SettingsBlock, ReferenceView) == 522, "layout");
static_assert(offsetof(SettingsBlock, ResizeMapWindowToView) == 662, "layout");
static_assert(offsetof(SettingsBlock, MarkedPoint) == 682, "layout");
static_assert(offsetof(SettingsBlock, CurrentTool) == 690, "layout");
static_assert(offsetof(SettingsBlock, InBackground) == 692, "layout");
static_assert(offsetof(SettingsBlock, LastEditLayerID) == 700, "layout");
static_assert(offsetof(SettingsBlock, EditMapID) == 704, "layout");
static_assert(offsetof(SettingsBlock, NextLayerID) == 708, "layout");
static_assert(offsetof(SettingsBlock, NextMapID) == 712, "layout");
static_assert(offsetof(SettingsBlock, DrawStopPoint) == 716, "layout");
static_assert(offsetof(SettingsBlock, UndoKind) == 728, "layout");
static_assert(offsetof(SettingsBlock, Undo) == 730, "layout");
static_assert(kSettingsUndoSize == kUndoRecordSize, "the undo area holds one undo record");
static_assert(offsetof(SettingsBlock, UseAlertBox) == 1205, "layout");
static_assert(offsetof(SettingsBlock, Quitting) == 1209, "layout");
static_assert(offsetof(SettingsView, rect) == 74 && offsetof(SettingsView, volume) == 134 &&
                  offsetof(SettingsView, dirRef) == 136,
              "view layout");

// The one settings block of the run, for reading. It is written only
// through EditSettings, so a search for that one name finds every writer.
extern const SettingsBlock& gSettings;
// The settings block for writing.
SettingsBlock& EditSettings();

// Fills a view with zeros, ZeroWRect and marker -1 (no view); returns it.
SettingsView* MakeEmptySettingsView(SettingsView* view);

// Fills a view with zeros, WorldWRect and marker 0 (the whole world); returns it.
SettingsView* MakeWorldSettingsView(SettingsView* view);

// Every field that keeps its file value gets its default (no file was read).
void SetSettingsDefaults(SettingsBlock* block);

// The fields reset at every load, for a user of the given access level and
// the given in-background state: tool 0, IDs from 1000, no edit map, no
// stop point, no undo, alert box 1, not quitting.
void ResetSettingsRunState(SettingsBlock* block, i32 userAccess, i32 inBackground);

// Every text field ends in a NUL within its field, whatever the file held;
// the legend source is at most 1.
void SanitizeSettingsTexts(SettingsBlock* block);
