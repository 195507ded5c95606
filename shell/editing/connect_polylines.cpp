/*
 * Joins two selected polylines into one new object and deletes the originals.
 * JoinSelectedPolylines reads both objects, has JoinPolylinePoints order their points so that the
 * smallest gap is bridged, creates the join, and then deletes the sources. The earlier undo state
 * is set aside before the first change, to be put back on failure or dropped on success. Points
 * carry their part-start flag inside x, so coordinates are taken out with PointX.
 */
#include "shell/editing/connect_polylines.h"

#include <cstring>
#include <vector>

#include "geometry/great_circle.h"
#include "render/hit_test/edit_permission.h"
#include "shell/editing/new_objects.h"
#include "store/edits/object_remove.h"
#include "store/edits/undo.h"
#include "store/records/object_delete.h"
#include "store/records/object_file.h"
#include "store/records/vertex_file.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_file_batch.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "toolbox/memory/alerts.h"

namespace {

// The command's state for the run.
struct ConnectPolylinesRec {
  i32 oneTimeWarningGiven;
};

ConnectPolylinesRec gConnect = {0};

const char kErrorText[] = "An error occured";
const char kSelectTwoText[] = "You need to select the 2 polyline objects you wish to connect.";
const char kWarningText[] =
    "Here is your one time warning:\r\n\r\nThis action does not preserve segment attributes such as zip "
    "code.\r\n\r\nIf you make a mistake, immediately select UNDO and then delete the new object.";

struct JoinSource {
  ObjectRef ref;
  u8 type = 0;
  ObjectGraphics graphics = {};
  std::vector<WPoint> points;  // x with the part-start bit
};

// An object of another type returns 0 with no points read, so the caller must check type as well
// as the result.
i32 ReadPolyline(const ObjectRef& r, JoinSource* out) {
  out->ref = r;
  i32 mi, fi;
  i32 err = AllocateSpaceForFile(r.mapID, r.layerID, kObjFileType, 1024, &mi, &fi);
  BufferedFile* f = CurrentObjFile();
  if (!err) err = FSGetObjectType(f, r.position, &out->type);
  if (err || out->type != kObjectPolyline) return err;
  err = FSGetObjectGraphics(f, r.position, &out->graphics);
  i32 count = 0, cursor = 0;
  if (!err) err = FSGetObjectNumSegs(f, r.position, &count, &cursor);
  for (i32 i = 0; i < count && !err; ++i) {
    u8 flag;
    i32 x, y;
    err = FSGetObjectSeg(f, &cursor, &flag, &y, &x);
    out->points.push_back({(i32)((u32)x | (flag ? kPartStartBit : 0)), y});
  }
  return err;
}

i32 PointX(const WPoint& p) { return (i32)((u32)p.x & ~kPartStartBit); }
bool Starts(const WPoint& p) { return ((u32)p.x & kPartStartBit) != 0; }
WPoint WithStart(const WPoint& p, bool start) { return {(i32)((u32)PointX(p) | (start ? kPartStartBit : 0)), p.y}; }

// The points the other way round; inner part breaks stay between the same points.
std::vector<WPoint> Reversed(const std::vector<WPoint>& v) {
  const size_t m = v.size();
  std::vector<WPoint> r(m);
  // Start marks are dropped here and set anew below. Take A, B, C, D with a part starting at C:
  // the result is D, C, B, A, and i = 2 marks r[2], which is B, so the break stays between B and
  // C. The first point is left unmarked for Chain to settle.
  for (size_t k = 0; k < m; ++k) r[k] = WithStart(v[m - 1 - k], false);
  for (size_t i = 1; i < m; ++i)
    if (Starts(v[i])) r[m - i] = WithStart(r[m - i], true);
  return r;
}

// first then second: one part begins with first, second goes on from it.
std::vector<WPoint> Chain(const std::vector<WPoint>& first, const std::vector<WPoint>& second) {
  std::vector<WPoint> out = first;
  out.insert(out.end(), second.begin(), second.end());
  for (size_t i = 0; i < out.size(); ++i) {
    // The first point must open a part, and the first point of second must not, or the two lines
    // would stay separate parts. Other breaks are kept.
    bool start = i == 0 ? true : i == first.size() ? false : Starts(out[i]);
    out[i] = WithStart(out[i], start);
  }
  return out;
}

double Gap(const WPoint& p, const WPoint& q) { return GreatCircleDistance(PointX(p), p.y, PointX(q), q.y); }

// The undo state as the last edit left it.
struct KeptUndo {
  i16 kind;
  UndoRecord record;
  Handle list;
};

// After this the caller owns the old list in k and must either call PutUndoBack or dispose of it.
// Edits that follow record into the new, empty list.
void KeepUndo(KeptUndo* k) {
  k->kind = gSettings.UndoKind;
  k->record = gSettings.Undo;
  k->list = ReplaceUndoList(MyNewHandle(0));
}

void PutUndoBack(KeptUndo* k) {
  if (Handle kept = ReplaceUndoList(k->list)) DisposeHandle(kept);
  EditSettings().UndoKind = k->kind;
  EditSettings().Undo = k->record;
}

}  // namespace

const i32& OneTimeWarningGiven = gConnect.oneTimeWarningGiven;

void NoteOneTimeWarningGiven() { gConnect.oneTimeWarningGiven = 1; }

void ForgetOneTimeWarning() { gConnect.oneTimeWarningGiven = 0; }

// Both lists must be non-empty. The smallest of the four end-to-end gaps decides; on a tie the
// earlier test wins. On a straight line with a from 0 to 10 and b from 12 to 20, d1 = 12, d2 = 20,
// d3 = 10 and d4 = 2, so b follows a. Both meeting points are kept, even when they coincide.
std::vector<WPoint> JoinPolylinePoints(const std::vector<WPoint>& a, const std::vector<WPoint>& b) {
  const WPoint &a0 = a.front(), &aN = a.back(), &b0 = b.front(), &bN = b.back();
  double d1 = Gap(a0, b0), d2 = Gap(a0, bN), d3 = Gap(aN, bN), d4 = Gap(aN, b0);
  if (d2 >= d1 && d4 >= d1 && d3 >= d1) return Chain(Reversed(b), a);
  if (d2 >= d4 && d1 >= d4 && d3 >= d4) return Chain(a, b);
  if (d1 >= d2 && d4 >= d2 && d3 >= d2) return Chain(b, a);
  return Chain(a, Reversed(b));
}

static void JoinSelectedPolylines() {
  JoinSource a, b;
  i32 err = noErr;
  bool two = CountSelectedObjects() == 2;
  if (two) {
    const ObjectRef* sel = (const ObjectRef*)*SelectionList;
    ObjectRef ra = sel[0], rb = sel[1];
    err = ReadPolyline(ra, &a);
    if (!err) err = ReadPolyline(rb, &b);
    two = !err && a.type == kObjectPolyline && b.type == kObjectPolyline && !a.points.empty() && !b.points.empty();
  }
  if (err) {
    StopAlert(kErrorText);
    return;
  }
  if (!two) {
    StopAlert(kSelectTwoText);
    return;
  }
  // The first valid attempt shows the warning and changes nothing; the user has to give the
  // command again to get the join.
  if (!OneTimeWarningGiven) {
    CautionAlert(kWarningText);
    NoteOneTimeWarningGiven();
    return;
  }
  // Every check comes before any change: both originals must be deletable.
  if (!CanEditLayer(a.ref.mapID, a.ref.layerID, 1) || !CanEditLayer(b.ref.mapID, b.ref.layerID, 1)) return;
  std::vector<WPoint> joined = JoinPolylinePoints(a.points, b.points);
  Handle points = MyNewHandle((i32)(joined.size() * sizeof(WPoint)));
  if (!points) {
    StopAlert(kErrorText);
    return;
  }
  std::memcpy(*points, joined.data(), joined.size() * sizeof(WPoint));
  ObjectParams p;
  InitNewObjectParams(&p, a.ref.mapID, a.ref.layerID);
  p.type = kObjectPolyline;
  // Graphics, map and layer come from the first object in the selection; the second one's graphics
  // are not carried over.
  p.graphics = a.graphics;
  WRect bounds = EmptyWRect;
  for (const WPoint& q : joined) ExtendWRect(q.y, PointX(q), &bounds);
  p.rect = bounds;
  p.points = points;
  i32 position = -1;
  p.outPosition = &position;
  SetExtendMapWarned(1);
  KeptUndo kept;
  KeepUndo(&kept);
  // A null UndoList means KeepUndo could not get its new handle; nothing is created then.
  err = UndoList ? CreateObject(p) : memFullErr;
  DisposeHandle(points);
  if (err) {
    PutUndoBack(&kept);
    StopAlert(kErrorText);
    return;
  }
  // The originals go only now; when either stays, so does the other and
  // the join goes: the map holds both originals or only the join.
  err = DeleteSelectedObjects2();
  if (err || CountSelectedObjects() != 0) {
    // Undo needs the deletion's own list, so it runs before PutUndoBack swaps the earlier one in.
    if (gSettings.UndoKind == kUndoDeletion && CountUndoEntries() > 0) Undo();
    MarkObjectDeleted(a.ref.mapID, a.ref.layerID, position, 1, 0, 1);
    PutUndoBack(&kept);
    StopAlert(kErrorText);
    return;
  }
  // Undo brings back the two originals and leaves the join.
  i16 deletion = gSettings.UndoKind;
  SelectNewObject(a.ref.mapID, a.ref.layerID, position);
  EditSettings().UndoKind = deletion;
  // From here on the edit made before the join can no longer be undone.
  DisposeHandle(kept.list);
}

// The work sits in a function of its own because it has many early returns; each of them still
// reaches EndLayerFileBatch.
void ConnectTwoPolylines() {
  // The join and the deletion of both originals are one edit: each layer
  // file's .LYR is written once for it.
  BeginLayerFileBatch();
  JoinSelectedPolylines();
  EndLayerFileBatch();
}
