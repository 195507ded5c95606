// The map tools on a fixture map: the hit-test fixture's map and view
// (1,000 world units per pixel of a 400 x 300 map), a hidden main window,
// the selection and undo lists, a scripted mouse with its keys, and the
// dialogs the tools open recorded instead of run.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/hit_test_fixture.h"
#include "exchange/search/show_on_map.h"
#include "render/hit_test/select_in_shape.h"
#include "shell/message_bar.h"
#include "shell/shell_state.h"
#include "shell/tools/arrow_tool.h"
#include "shell/tools/map_click.h"
#include "shell/tools/object_message.h"
#include "shell/tools/tool_dialogs.h"
#include "store/tables/layer_lock.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/undo_list.h"
#include "support/alert_script.h"
#include "toolbox/glue/mouse_tracking.h"
#include "toolbox/glue/shell_hooks.h"

// One poll of a scripted track: where the mouse is and what is held.
struct TrackStep {
  i16 h, v;
  i32 shift = 0, ctrl = 0, cancel = 0;
};

// A press held through the steps and released at the last one; or, for
// the polyline and polygon tools, a series of clicks (each after a pause).
class ToolTrack {
 public:
  explicit ToolTrack(std::vector<TrackStep> steps, i32 secondary = 0)
      : steps_(std::move(steps)), secondary_(secondary) {
    Install();
  }
  struct Click {
    i16 h, v;
    i32 pauseMs = 0;
  };
  struct Clicks {};
  ToolTrack(Clicks, std::vector<Click> clicks) : clicks_(std::move(clicks)) {
    steps_.push_back(TrackStep{0, 0});
    Install();
  }
  ~ToolTrack() { SetTrackInput(nullptr); }
  size_t clicksTaken() const { return nextClick_; }

 private:
  void Install() {
    TrackInput input = {&Button, &GetMouse, &Shift, &Ctrl, &Cancel, this, &Secondary, &ClickOrEnter};
    SetTrackInput(&input);
  }
  static ToolTrack* Self(void* user) { return static_cast<ToolTrack*>(user); }
  const TrackStep& Now() const { return steps_[std::min(next_, steps_.size() - 1)]; }
  static i32 Button(void* user) {
    ToolTrack* t = Self(user);
    if (t->next_ + 1 >= t->steps_.size()) {
      t->next_ = t->steps_.size() - 1;
      return 0;
    }
    ++t->next_;
    return 1;
  }
  static void GetMouse(Point* pt, void* user) {
    ToolTrack* t = Self(user);
    if (!t->clicks_.empty()) {
      // Past the script the mouse leaves the map, which ends any shape.
      *pt = t->nextClick_ < t->clicks_.size() ? Point{t->clicks_[t->nextClick_].v, t->clicks_[t->nextClick_].h}
                                              : Point{-50, -50};
      return;
    }
    *pt = Point{t->Now().v, t->Now().h};
  }
  static i32 Shift(void* user) { return Self(user)->Now().shift; }
  static i32 Ctrl(void* user) { return Self(user)->Now().ctrl; }
  static i32 Cancel(void* user) { return Self(user)->Now().cancel; }
  static i32 Secondary(void* user) { return Self(user)->secondary_; }
  static i32 ClickOrEnter(void* user) {
    ToolTrack* t = Self(user);
    if (t->nextClick_ < t->clicks_.size() && t->clicks_[t->nextClick_].pauseMs)
      Sleep((DWORD)t->clicks_[t->nextClick_].pauseMs);
    if (t->nextClick_ <= t->clicks_.size()) ++t->nextClick_;
    return 1;
  }
  std::vector<TrackStep> steps_;
  std::vector<Click> clicks_;
  size_t next_ = 0;
  size_t nextClick_ = 0;
  i32 secondary_ = 0;
};

// What the tools handed to the dialogs.
struct ToolDialogCalls {
  struct Settings {
    ObjectRef ref;
    bool isNew;
    i16 type;
    Rect rect;
    std::vector<Point> points;
  };
  std::vector<Settings> settings;
  i32 layerDialogs = 0;
  i16 settingsAnswer = 3;
  i16 layersAnswer = 1;
  ObjectRef created = {-1, -1, -1};
};

class MapToolsTest : public HitTestFixture {
 protected:
  static ToolDialogCalls* calls_;

  void SetUp() override {
    HitTestFixture::SetUp();
    window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, kCanvasW, kCanvasH, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    NoteMainWindow(window_);
    SetMainWindow(window_);
    MakeMap({{"Things"}, {"Locked"}});
    things_ = Layer("Things");
    locked_ = Layer("Locked");
    // Loading locks every layer; the user may edit the first.
    EditLayerAt(LayerIDToIndex(things_))->lockState = kLockOwnUnlocked;
    EditSettings().EditPermission = 1;
    EditSettings().CurrentTool = 0;
    ASSERT_EQ(CreateUndoList(), 0);
    ClearLastClick();
    ForgetVectorHit();
    InstallObjectMessage();
    calls_ = &dialogs_;
    ToolDialogs d = {&SettingsDialog, &LayersDialog};
    InstallToolDialogs(&d);
    ForgetLastMessage();
  }
  void TearDown() override {
    InstallToolDialogs(nullptr);
    InstallShowObjectMessage(nullptr);
    SetTrackInput(nullptr);
    SetUndoNothing();
    DisposeUndoList();
    DisposeMapImages();
    NoteMainWindow(nullptr);
    SetMainWindow(nullptr);
    QDSetPort(nullptr);
    QDDisposeCachedPorts();
    DestroyWindow(window_);
    HitTestFixture::TearDown();
  }

  static i16 SettingsDialog(ObjectRef* ref, bool isNew, i16 type, Rect rect, Handle points, bool) {
    ToolDialogCalls::Settings s = {*ref, isNew, type, rect, {}};
    if (points) {
      const Point* p = reinterpret_cast<const Point*>(*points);
      s.points.assign(p, p + GetHandleSize(points) / (i32)sizeof(Point));
    }
    calls_->settings.push_back(s);
    if (isNew && calls_->settingsAnswer == 1) *ref = calls_->created;
    return calls_->settingsAnswer;
  }
  static i16 LayersDialog() {
    ++calls_->layerDialogs;
    return calls_->layersAnswer;
  }

  // A press of the current tool at (h, v) at the tick time.
  static void Press(i16 h, i16 v, u32 ticks = 1000) {
    EventRecord e = {};
    e.message = WM_LBUTTONDOWN;
    e.whereX = h;
    e.whereY = v;
    e.time = (DWORD)(ticks * 1000 / 60 + 1);
    FlushBufferedFiles();
    HandleMapClick(&e);
    FlushBufferedFiles();
  }
  // The press, held through the steps, of the current tool.
  static void Drag(std::vector<TrackStep> steps, u32 ticks = 1000, i32 secondary = 0) {
    TrackStep first = steps.front();
    ToolTrack track(steps, secondary);
    Press(first.h, first.v, ticks);
  }
  static void ClickAt(i16 h, i16 v, u32 ticks = 1000, i32 shift = 0, i32 ctrl = 0) {
    Drag({{h, v, shift, ctrl}, {h, v, shift, ctrl}}, ticks);
  }

  static std::vector<i32> Selected() { return SelectedPositions(); }
  WRect RectOf(i32 layer, i32 position) {
    FlushBufferedFiles();
    WRect r = {};
    EXPECT_EQ(FSGetObjectWorldRect(Obj(layer), position, &r), 0);
    return r;
  }
  // The object's stored record, byte for byte.
  std::vector<uint8_t> RecordBytes(i32 layer, i32 position) {
    FlushBufferedFiles();
    BufferedFile* f = Obj(layer);
    i32 length = 0;
    EXPECT_EQ(FSGetObjectLength(f, position, &length), 0);
    std::vector<uint8_t> out((size_t)length + 4);
    EXPECT_EQ(SetFPosBuf(f, position), 0);
    i32 count = (i32)out.size();
    EXPECT_EQ(FSReadBuf(f, &count, out.data()), 0);
    return out;
  }
  // The same without the modification time (offsets 17-20), which edits stamp.
  std::vector<uint8_t> RecordBytesBesidesTime(i32 layer, i32 position) {
    std::vector<uint8_t> bytes = RecordBytes(layer, position);
    for (size_t i = 17; i < 21 && i < bytes.size(); ++i) bytes[i] = 0;
    return bytes;
  }
  std::vector<WPoint> Vertices(i32 layer, i32 position) {
    FlushBufferedFiles();
    std::vector<WPoint> out;
    Handle h = FSGetObjectPoints(Obj(layer), position);
    if (!h) return out;
    const WPoint* p = reinterpret_cast<const WPoint*>(*h);
    out.assign(p, p + GetHandleSize(h) / (i32)sizeof(WPoint));
    DisposeHandle(h);
    return out;
  }

  HWND window_ = nullptr;
  i32 things_ = 0, locked_ = 0;
  ToolDialogCalls dialogs_;
};

inline ToolDialogCalls* MapToolsTest::calls_ = nullptr;
