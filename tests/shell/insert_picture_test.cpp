// Insert Picture Object over a map tree in a temporary folder: the picture
// chosen by a scripted Open dialog is copied into the map's folder under a
// free name, a picture object of its pixel size is made at the focus point
// and Object Settings opens on it; a new map and layer hold it when there
// is no map, and Cancel or a failure takes back what was made.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "exchange/search/show_on_map.h"
#include "render/draw_map.h"
#include "render/map_images.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "render/world_screen.h"
#include "resources/resource.h"
#include "shell/objects/insert_picture.h"
#include "shell/objects/insert_picture_names.h"
#include "shell/objects/insert_picture_place.h"
#include "shell/objects/picture_file_choice.h"
#include "shell/window_classes.h"
#include "store/records/object_file.h"
#include "store/records/object_id.h"
#include "store/tables/bounds_change.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lock.h"
#include "store/tables/layer_table.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/store_hooks.h"
#include "store/tables/summary_walks.h"
#include "store/tables/undo_list.h"
#include "support/crash_points.h"
#include "support/drawing_canvas.h"
#include "support/file_change_faults.h"
#include "support/map_tree.h"
#include "tests/render/picture_fixtures.h"
#include "toolbox/dialogs/abort_poll.h"
#include "toolbox/dialogs/standard_file.h"
#include "toolbox/text/program_time.h"
#include "toolbox/text/resource_strings.h"

namespace {

constexpr int kMapW = 400, kMapH = 300;
constexpr i32 kX0 = 100000000, kY0 = 50000000, kUnitsPerPixel = 1000;
const COLORREF kRed = RGB(255, 0, 0);

Rect gMapRect;
void TestMapRect(Rect* r) { *r = gMapRect; }
i32 TestScale() { return GetMapScale(); }

std::string Message(i16 n) { return GetMessageString(n, nullptr); }

i32 FirstLiveObject(const SummaryRecord& rec, i32, void* data) {
  if (rec.position < 0) return 0;
  *(i32*)data = rec.position;
  return 0;  // the last live one: the newest
}

class InsertPictureTest : public MapTreeTest {
 protected:
  void SetUp() override {
    MapTreeTest::SetUp();
    RegisterWindowClasses(GetModuleHandleA(nullptr));  // the picture preview of dialog 1600
    QDSetRect(&gMapRect, 0, 0, kMapW, kMapH);
    ViewShellHooks hooks = {};
    hooks.getMapRect = &TestMapRect;
    InstallViewShellHooks(&hooks);
    EditStoreHooks().getMapScale = &TestScale;
    savedView_ = CurrentView;
    SetCurrentView(WRect{kX0, kY0, kX0 + kMapW * kUnitsPerPixel, kY0 + kMapH * kUnitsPerPixel});
    SetFocusPoint(WPoint{kX0 + kMapW / 2 * kUnitsPerPixel, kY0 + kMapH / 2 * kUnitsPerPixel});
    SetFixedScale(kNoFixedScale);
    WriteLayerList({{"Roads", 0}, {"Locked", 1}});
    MakeFolder("PICS");
    WriteFile("PICS\\pic.bmp", SolidBmpBytes(300, 200, kRed));
    WriteFilledMetaFile(PathOf("PICS\\landscape.wmf"), RGB(0, 0, 255), false);
    explorer_ = UsesExplorerForm(kChoosePictureTemplate) != 0;
  }
  void TearDown() override {
    ForgetPendingObjects();
    DisposeObjectLists();
    DisposeUndoList();
    SetExtendMapWarned(0);
    EditSettings().UndoKind = 0;
    SetCurrentView(savedView_);
    EditStoreHooks().getMapScale = nullptr;
    InstallViewShellHooks(nullptr);
    DisposeMapImages();
    MapTreeTest::TearDown();
  }

  // The layers, and map "Alpha" in MAPA unless there is to be no map.
  void Load(bool withMap) {
    if (withMap) {
      MakeFolder("MAPA");
      WriteFile("MAPA\\NAME.MAP", NameDotMapBytes("Alpha", "AL001"));
    }
    LoadTree();
    ASSERT_EQ(CreateObjectLists(), 0);
    ASSERT_EQ(CreateUndoList(), 0);
    EditSettings().EditPermission = 1;
    roads_ = LayerNameToID("Roads");
    EditLayerAt(LayerIDToIndex(roads_))->lockState = kLockOwnUnlocked;
    EditLayerAt(LayerIDToIndex(LayerNameToID("Locked")))->lockState = kLockOwnLocked;
    if (withMap) alpha_ = MapAt(MapNameToIndex("Alpha"))->mapID;
  }

  // Everything back to a fresh tree: no lists, tables or MAPA folder.
  void Reload(bool withMap) {
    ForgetPendingObjects();
    DisposeObjectLists();
    DisposeUndoList();
    ResetTables();
    RemoveTree(PathOf("MAPA\\"));
    Load(withMap);
  }

  i16 FileTemplate() const { return (i16)(kChoosePictureTemplate + (explorer_ ? kExplorerTemplateOffset : 0)); }
  void Choose(AlertScript& script, const std::string& rel) { script.ChooseFile(FileTemplate(), PathOf(rel)); }
  // The script of an insertion onto the existing map: "Use Existing Map",
  // the file under the root, Object Settings ended with the item (0: not reached).
  void ScriptExistingMap(AlertScript& script, const std::string& rel, i16 settingsEnd) {
    script.Dialog(kInsertPictureDialog).Click(kInsertPictureUseExistingMap);
    Choose(script, rel);
    if (settingsEnd) script.Dialog(kPictureSettingsDialog).Click(settingsEnd);
  }

  // The newest live object of the layer on the map, or -1.
  i32 NewestObject(i32 map, i32 layer) {
    i32 mi = MapIDToIndex(map);
    if (mi < 0 || LayerIDToFileIndex(mi, layer) < 0) return -1;
    i32 position = -1;
    ForEachSummaryRecordAll(map, layer, &FirstLiveObject, &position, nullptr, nullptr);
    return position;
  }
  i32 LiveCount(i32 map, i32 layer) {
    i32 objects = 0, files = 0;
    CountLayerObjects(layer, map, &objects, &files);
    return objects;
  }
  BufferedFile* Obj(i32 map, i32 layer) {
    i32 mi, fi;
    EXPECT_EQ(AllocateSpaceForFile(map, layer, kObjFileType, 1024, &mi, &fi), 0);
    return CurrentObjFile();
  }
  std::string PictureFile(i32 map, i32 layer, i32 pos) {
    char name[kPictFileFieldSize] = "";
    EXPECT_EQ(FSGetObjectPICTFile(Obj(map, layer), pos, name), 0);
    return name;
  }
  std::string Name(i32 map, i32 layer, i32 pos) {
    char prefix[kObjectNameBufferSize] = "", name[kObjectNameBufferSize] = "";
    EXPECT_EQ(FSGetObjectName(Obj(map, layer), pos, prefix, name, nullptr), 0);
    return std::string(prefix) + "|" + name;
  }
  WRect RectOf(i32 map, i32 layer, i32 pos) {
    WRect r = {};
    EXPECT_EQ(FSGetObjectWorldRect(Obj(map, layer), pos, &r), 0);
    return r;
  }
  u8 TypeOf(i32 map, i32 layer, i32 pos) {
    u8 type = 0;
    EXPECT_EQ(FSGetObjectType(Obj(map, layer), pos, &type), 0);
    return type;
  }
  // The folders directly under the program folder.
  std::vector<std::string> Folders() const {
    std::vector<std::string> out;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((root_ + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
      std::string n = fd.cFileName;
      if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && n != "." && n != "..") out.push_back(n);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return out;
  }

  i32 alpha_ = 0, roads_ = 0;
  bool explorer_ = false;
  WRect savedView_ = {};
};

// Copy names and sizes on an existing map: the chosen file lands under a
// free, safe name of at most 31 characters, and the object covers the
// picture's pixels (scaled below 32,000) centred on the focus point.
TEST_F(InsertPictureTest, CopiesUnderAFreeNameAndCoversThePictureAtTheFocusPoint) {
  struct Case {
    const char* what;
    const char* source;                 // under PICS
    std::vector<std::string> inFolder;  // already in MAPA
    const char* copied;
    int width, height;  // screen pixels of the object
  } cases[] = {
      {"free name", "pic.bmp", {}, "pic.bmp", 300, 200},
      {"name taken", "pic.bmp", {"pic.bmp"}, "pic2.bmp", 300, 200},
      {"name and 2 taken", "pic.bmp", {"PIC.BMP", "pic2.bmp"}, "pic3.bmp", 300, 200},
      {"metafile, nine-letter base taken", "landscape.wmf", {"landscape.wmf"}, "lands2.wmf", 100, 100},
      {"40 characters", "abcdefghijklmnopqrstuvwxyz0123456789.bmp", {}, "abcdefghijklmnopqrstuvwxyz0.bmp", 300, 200},
      {"blanks made safe", "my photo.bmp", {}, "my_photo.bmp", 300, 200},
      {"40,000 pixels wide", "wide.bmp", {}, "wide.bmp", 32000, 2},
      {"unreadable bitmap", "broken.bmp", {}, "broken.bmp", 100, 100},
  };
  WriteFile("PICS\\abcdefghijklmnopqrstuvwxyz0123456789.bmp", SolidBmpBytes(300, 200, kRed));
  WriteFile("PICS\\my photo.bmp", SolidBmpBytes(300, 200, kRed));
  WriteFile("PICS\\wide.bmp", SolidBmpBytes(40000, 2, kRed));
  WriteFile("PICS\\broken.bmp", {'B', 'M', 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reload(true);
    for (const std::string& name : c.inFolder) WriteFile("MAPA\\" + name, {1, 2, 3});
    AlertScript script;
    ScriptExistingMap(script, std::string("PICS\\") + c.source, 1);
    EXPECT_EQ(InsertPICTDialog(), 0);
    EXPECT_TRUE(script.boxes.empty()) << (script.boxes.empty() ? "" : script.boxes[0].text);
    ASSERT_EQ(script.files.size(), 1u);
    EXPECT_EQ(ReadFile(std::string("MAPA\\") + c.copied), ReadFile(std::string("PICS\\") + c.source));
    for (const std::string& name : c.inFolder)
      EXPECT_EQ(ReadFile("MAPA\\" + name), (std::vector<uint8_t>{1, 2, 3})) << "kept " << name;
    i32 pos = NewestObject(alpha_, roads_);
    ASSERT_GE(pos, 0);
    EXPECT_EQ(TypeOf(alpha_, roads_, pos), kObjectPicture);
    EXPECT_EQ(PictureFile(alpha_, roads_, pos), c.copied);
    EXPECT_EQ(Name(alpha_, roads_, pos), std::string("|") + c.copied);
    WRect r = RectOf(alpha_, roads_, pos);
    double w = ((double)r.xMax - r.xMin) / kUnitsPerPixel, h = ((double)r.yMax - r.yMin) / kUnitsPerPixel;
    EXPECT_NEAR(w, c.width, 1.0);
    EXPECT_NEAR(h, c.height, 1.0);
    EXPECT_NEAR((double)r.xMin / 2 + r.xMax / 2, FocusPoint.x, kUnitsPerPixel);
    EXPECT_NEAR((double)r.yMin / 2 + r.yMax / 2, FocusPoint.y, kUnitsPerPixel);
    EXPECT_EQ(gSettings.UndoKind, kUndoNewObject);
    EXPECT_EQ(gSettings.Undo.ref.position, pos);
    EXPECT_EQ(CountPendingObjects(), 1) << "the next idle step selects and shows it";
  }
}

TEST_F(InsertPictureTest, NoMapMakesANewMapAndLayerNamedAfterThePictureAndShowsIt) {
  Load(false);
  ASSERT_EQ(MapCount, 0);
  EditSettings().UndoKind = kUndoNewObject;
  AlertScript script;
  Choose(script, "PICS\\pic.bmp");
  script.Dialog(kPictureSettingsDialog).Click(kObjectSettingsOK);
  EXPECT_EQ(InsertPICTDialog(), 0);
  EXPECT_TRUE(script.boxes.empty());
  ASSERT_EQ(MapCount, 1);
  EXPECT_STREQ(MapAt(0)->name, "pic");
  EXPECT_STREQ(MapAt(0)->code, "00000");
  i32 layer = LayerNameToID("pic");
  ASSERT_NE(layer, -1);
  i32 map = MapAt(0)->mapID;
  i32 pos = NewestObject(map, layer);
  ASSERT_GE(pos, 0);
  EXPECT_EQ(PictureFile(map, layer, pos), "pic.bmp");
  WRect r = RectOf(map, layer, pos);
  EXPECT_TRUE(CurrentView.xMin <= r.xMin && CurrentView.xMax >= r.xMax && CurrentView.yMin <= r.yMin &&
              CurrentView.yMax >= r.yMax)
      << "the view is the new map's";
  EXPECT_LT((double)CurrentView.xMax - CurrentView.xMin, 2.0 * ((double)r.xMax - r.xMin));
  EXPECT_EQ(gSettings.UndoKind, kUndoNothing);
  EXPECT_EQ(CountPendingObjects(), 1);
}

TEST_F(InsertPictureTest, MakeNewMapPutsThePictureOnTheChosenLayerOfANewMap) {
  Load(true);
  i32 layers = LayerCount;
  AlertScript script;
  script.Dialog(kInsertPictureDialog).Click(kInsertPictureMakeNewMap);
  Choose(script, "PICS\\landscape.wmf");
  script.Dialog(kPictureSettingsDialog).Click(kObjectSettingsOK);
  EXPECT_EQ(InsertPICTDialog(), 0);
  ASSERT_EQ(MapCount, 2);
  i32 map = MapNameToID("landscape");
  ASSERT_NE(map, -1);
  EXPECT_EQ(LayerCount, layers) << "no new layer beside existing maps";
  i32 pos = NewestObject(map, roads_);
  ASSERT_GE(pos, 0);
  EXPECT_EQ(PictureFile(map, roads_, pos), "landscape.wmf");
  EXPECT_EQ(NewestObject(alpha_, roads_), -1);
}

TEST_F(InsertPictureTest, CancelInObjectSettingsTakesBackTheObjectAndKeepsTheCopy) {
  Load(true);
  AlertScript script;
  ScriptExistingMap(script, "PICS\\pic.bmp", 3);
  EXPECT_EQ(InsertPICTDialog(), 0);
  EXPECT_EQ(LiveCount(alpha_, roads_), 0);
  EXPECT_TRUE(Exists("MAPA\\pic.bmp"));
  EXPECT_EQ(CountPendingObjects(), 0);
}

TEST_F(InsertPictureTest, CancelOrFailureAfterANewMapRemovesMapLayerAndFolder) {
  for (bool failCopy : {false, true}) {
    SCOPED_TRACE(failCopy ? "copy fails" : "Cancel");
    Reload(false);
    std::vector<std::string> before = Folders();
    i32 layers = LayerCount;
    // Held open without sharing, the source cannot be read for the copy.
    HANDLE held =
        failCopy ? CreateFileA(PathOf("PICS\\pic.bmp").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                 : INVALID_HANDLE_VALUE;
    AlertScript script;
    Choose(script, "PICS\\pic.bmp");
    if (!failCopy) script.Dialog(kPictureSettingsDialog).Click(kObjectSettingsCancel);
    i32 result = InsertPICTDialog();
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    if (failCopy) {
      EXPECT_LT(result, 0);
      ASSERT_EQ(script.boxes.size(), 1u);
      EXPECT_NE(script.boxes[0].text.find("InsertPICTDialog()"), std::string::npos);
    } else {
      EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(MapCount, 0);
    EXPECT_EQ(LayerCount, layers);
    EXPECT_EQ(LayerNameToID("pic"), -1);
    EXPECT_EQ(Folders(), before) << "the new map's folder is gone";
  }
}

TEST_F(InsertPictureTest, RefusalsMakeNothing) {
  struct Case {
    const char* what;
    bool withMap;
    i32 editPermission;
    i16 question;        // 0: no question; else the button clicked
    const char* chosen;  // null: no file dialog
    i32 result;
    i16 message;  // 0: none
  } cases[] = {
      {"Cancel in the question", true, 1, kInsertPictureCancel, nullptr, 0, 0},
      {"picture already in the map's folder", true, 1, kInsertPictureUseExistingMap, "MAPA\\pic.bmp", -1,
       kMsgPictureInFolder},
      {"browsing user on another's map", true, 0, 0, nullptr, -1, 582},
      {"browsing user with no map", false, 0, 0, nullptr, -1, 582},
      {"file dialog cancelled", true, 1, kInsertPictureUseExistingMap, "", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reload(c.withMap);
    EditSettings().EditPermission = c.editPermission;
    if (c.withMap) WriteFile("MAPA\\pic.bmp", SolidBmpBytes(300, 200, kRed));
    i32 maps = MapCount, layers = LayerCount;
    std::vector<std::string> folders = Folders();
    AlertScript script;
    if (c.question) script.Dialog(kInsertPictureDialog).Click(c.question);
    if (c.chosen && c.chosen[0]) Choose(script, c.chosen);
    if (c.chosen && !c.chosen[0]) script.CancelFile(FileTemplate());
    EXPECT_EQ(InsertPICTDialog(), c.result);
    if (c.message) {
      ASSERT_EQ(script.boxes.size(), 1u);
      EXPECT_EQ(script.boxes[0].text, Message(c.message));
    } else {
      EXPECT_TRUE(script.boxes.empty());
    }
    EXPECT_EQ(MapCount, maps);
    EXPECT_EQ(LayerCount, layers);
    EXPECT_EQ(Folders(), folders);
    if (c.withMap) {
      EXPECT_EQ(NewestObject(alpha_, roads_), -1);
    }
  }
}

TEST_F(InsertPictureTest, EveryNumberedNameTakenIsRefused) {
  Load(true);
  WriteFile("MAPA\\pic.bmp", {1});
  for (int n = 2; n <= 999; ++n) WriteFile("MAPA\\pic" + std::to_string(n) + ".bmp", {1});
  AlertScript script;
  ScriptExistingMap(script, "PICS\\pic.bmp", 0);
  EXPECT_EQ(InsertPICTDialog(), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, Message(kMsgTooManyPictures));
  EXPECT_EQ(NewestObject(alpha_, roads_), -1);
}

TEST_F(InsertPictureTest, APictureAtTheWorldsEdgeIsShrunkAndKeptInsideTheWorld) {
  Load(true);
  SetCurrentView(WRect{0, kY0, kMapW * kUnitsPerPixel, kY0 + kMapH * kUnitsPerPixel});
  SetFocusPoint(WPoint{1000, kY0 + 150 * kUnitsPerPixel});
  AlertScript script;
  ScriptExistingMap(script, "PICS\\pic.bmp", 1);
  EXPECT_EQ(InsertPICTDialog(), 0);
  i32 pos = NewestObject(alpha_, roads_);
  ASSERT_GE(pos, 0);
  WRect r = RectOf(alpha_, roads_, pos);
  EXPECT_GE(r.xMin, 0);
  EXPECT_GT(r.xMax, r.xMin);
  EXPECT_GT(r.yMax, r.yMin);
  EXPECT_LT(r.xMax - r.xMin, 300 * kUnitsPerPixel) << "shrunk";
  EXPECT_NEAR(((double)r.xMax - r.xMin) / ((double)r.yMax - r.yMin), 1.5, 0.01) << "in proportion";
}

TEST_F(InsertPictureTest, TheInsertedPictureIsDrawnOverItsRectOnTheMap) {
  Load(true);
  AlertScript script;
  ScriptExistingMap(script, "PICS\\pic.bmp", 1);
  ASSERT_EQ(InsertPICTDialog(), 0);
  FlushBufferedFiles();
  ResetAbortPollThrottle();
  DrawingCanvas canvas(kMapW, kMapH);
  ASSERT_TRUE(canvas.ok());
  DrawFlags flags = {};
  flags.f[kDrawDirect] = 1;
  EXPECT_EQ(DrawMap(canvas.dc(), gMapRect, CurrentView, flags), kMapDrawn);
  // 300 x 200 pixels centred on (200, 150): (50, 50) to (350, 250).
  for (POINT p : {POINT{200, 150}, POINT{52, 52}, POINT{347, 52}, POINT{52, 247}, POINT{347, 247}})
    EXPECT_EQ(canvas.At(p.x, p.y), kRed) << p.x << "," << p.y;
  for (POINT p : {POINT{46, 150}, POINT{354, 150}, POINT{200, 46}, POINT{200, 254}})
    EXPECT_TRUE(canvas.IsWhite(p.x, p.y)) << p.x << "," << p.y;
}

TEST(InsertPictureNames, BaseNamesAndCopyNames) {
  struct Case {
    const char* file;
    const char* base;
    const char* copy;
  } cases[] = {
      {"pic.bmp", "pic", "pic.bmp"},
      {"map.jpeg", "map.jpeg", "map.jpeg"},  // an extension of five characters stays
      {".bmp", ".bmp", "_bmp"},              // no shorter than the name: all base
      {"a.b.wmf", "a.b", "a.b.wmf"},
      {"abcdefghijklmnopqrstuvwxyz0123456789.bmp", "abcdefghijklmnopqrstuvwxyz0123456789",
       "abcdefghijklmnopqrstuvwxyz0.bmp"},
      {"abcdefghijklmnopqrstuvwxyz 123.bmp", "abcdefghijklmnopqrstuvwxyz 123", "abcdefghijklmnopqrstuvwxyz_.bmp"},
      {"con.bmp", "con", "_on.bmp"},
  };
  for (const Case& c : cases) {
    char base[256], copy[kPictFileFieldSize];
    PictureBaseName(c.file, base, sizeof base);
    EXPECT_STREQ(base, c.base) << c.file;
    ASSERT_EQ(MakePictureCopyName(c.file, copy), 0) << c.file;
    EXPECT_STREQ(copy, c.copy) << c.file;
    EXPECT_LE(strlen(copy), 31u);
  }
}

TEST(InsertPictureSize, MetafilesAndUnreadableFilesStartAt100) {
  for (const char* path : {"C:\\nowhere\\x.wmf", "C:\\nowhere\\x.bmp", "C:\\nowhere\\bmp"}) {
    Rect r = GetPictureImportSize(path);
    EXPECT_EQ(r.right, 100) << path;
    EXPECT_EQ(r.bottom, 100) << path;
  }
}

}  // namespace

namespace {

bool OffersPattern(const FileDialogShown& shown, const char* pattern) {
  for (size_t i = 1; i < shown.filters.size(); i += 2)
    if (_stricmp(shown.filters[i].c_str(), pattern) == 0) return true;
  return false;
}

bool AnyTextHas(const AlertScript& script, const std::string& part) {
  for (const ShownAlert& b : script.boxes)
    if (b.text.find(part) != std::string::npos) return true;
  for (const std::string& t : script.barTexts)
    if (t.find(part) != std::string::npos) return true;
  return false;
}

// The legend settings' choice: the chosen bitmap read, and a failure told once.
TEST_F(InsertPictureTest, ChooseAndReadDibFileReadsTheChosenBitmap) {
  Load(true);
  WriteFile("PICS\\broken.bmp", {'B', 'M', 0, 0});
  struct Case {
    const char* what;
    const char* chosen;  // under the root; null: cancelled
    bool read;
    bool ownReport;  // "ChooseAndReadDibFile()" reported
  } cases[] = {
      {"a bitmap", "PICS\\pic.bmp", true, false},
      {"cancelled", nullptr, false, false},
      {"not a sound bitmap", "PICS\\broken.bmp", false, true},
      {"missing (reported by the reader alone)", "PICS\\gone.bmp", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AlertScript script;
    if (c.chosen)
      Choose(script, c.chosen);
    else
      script.CancelFile(FileTemplate());
    SFReply reply;
    PackedDIB dib = ChooseAndReadDibFile(&reply);
    ASSERT_EQ(script.files.size(), 1u);
    EXPECT_TRUE(OffersPattern(script.files[0], "*.bmp"));
    EXPECT_EQ(dib != nullptr, c.read);
    EXPECT_EQ(AnyTextHas(script, "ChooseAndReadDibFile()"), c.ownReport);
    if (c.chosen && !c.read) {
      EXPECT_EQ(script.boxes.size(), 1u) << "one report";
    }
    if (c.chosen) {
      EXPECT_EQ(std::string((const char*)reply.fName + 1, reply.fName[0]), PathOf(c.chosen))
          << "the reply keeps the path";
    }
    if (dib) {
      const void* header = GlobalLock(dib);
      EXPECT_EQ(DIBWidth(header), 300);
      EXPECT_EQ(DIBHeight(header), 200);
      GlobalUnlock(dib);
      DisposeDIB(dib);
    }
  }
  AlertScript script;
  Choose(script, "PICS\\landscape.wmf");
  SFReply reply;
  EXPECT_EQ(ChoosePictureFile(&reply), 1);
  ASSERT_EQ(script.files.size(), 1u);
  EXPECT_TRUE(OffersPattern(script.files[0], "*.wmf"));
  EXPECT_EQ(std::string((const char*)reply.fName + 1, reply.fName[0]), PathOf("PICS\\landscape.wmf"));
}

// Insert Picture Object stopped at each of its changes as a crash or a
// power cut stops it, then started again in a new process as the start
// does: the object is there with its picture whole beside it, or neither
// is there (the map has no layer file of the layer yet: the one made for
// the object and the picture's copy go together); the copy is never a part
// of the picture; no temporary is left, and what the start mended is told
// in one box naming the map and the file.
class CrashRestartInsertPicture : public InsertPictureTest {
 protected:
  void SetUp() override {
    InsertPictureTest::SetUp();
    HoldProgramTime(3000000000u);
  }
  void TearDown() override {
    HoldProgramTime(0);
    InsertPictureTest::TearDown();
  }
};

// What every crash point of an insertion holds, onto any map: the start
// loaded the tree and showed one box at most, never telling the insertion
// as an import; the layer files are sound and every one is loaded; each
// file is old, new, or as the object's creation left it (the object made is
// one step, Object Settings' OK on it another). The start's report and its
// box's text come back.
void CheckInsertionPoint(const CrashPoint& p, const CrashRuns& runs, const FolderImage& created, StartReport* r,
                         std::string* shown) {
  *r = ParseStartReport(p.report);
  ASSERT_TRUE(r->ran) << "the start loaded the tree";
  const FolderImage& after = p.after;
  for (const std::string& b : r->boxes) *shown += b + "|";
  EXPECT_LE(r->boxes.size(), 1u) << *shown;
  EXPECT_EQ(shown->find("import"), std::string::npos) << "a stopped insertion told as an import: " << *shown;
  EXPECT_EQ(DescribeLayerFileFaults(after), "") << *shown;
  const std::string neither = DescribeFilesNeitherOldNorNew(p.start, runs.doneAll, after);
  if (!neither.empty()) {
    EXPECT_TRUE(DescribeFilesNeitherOldNorNew(p.start, created, after).empty() ||
                DescribeFilesNeitherOldNorNew(created, runs.doneAll, after).empty())
        << neither << " | " << *shown;
  }
  int lyrFiles = 0;
  for (const auto& f : after)
    if (f.first.size() > 4 && f.first.compare(f.first.size() - 4, 4, ".LYR") == 0) ++lyrFiles;
  EXPECT_EQ((int)r->files.size(), lyrFiles) << "every layer file is loaded";
}

TEST_F(CrashRestartInsertPicture, AnInsertedPictureStoppedAtAnyChangeIsWholeWithItsObjectOrGone) {
  Load(true);
  ASSERT_EQ(CloseBufferedFiles(), 0);
  const FolderImage base = TakeFolderImage(root_);
  // Each run makes its object under the same new ID, as the first start would.
  const SettingsBlock settings = gSettings;
  ObjectID first;
  NewObjectID(&first);  // the tick base taken
  const uint32_t counter = ObjectIDCounter();
  const std::vector<uint8_t> picture = ReadFile("PICS\\pic.bmp");
  CrashWriter w;
  w.restore = [&] {
    ForgetPendingObjects();
    DisposeObjectLists();
    DisposeUndoList();
    ResetTables();
    CloseBufferedFiles();
    RestoreFolderImage(root_, base);
    Load(true);
    EditSettings() = settings;
    SetObjectIDCounter(counter);
    CloseBufferedFiles();
  };
  w.prepare = [] {};
  // The tree as the object's creation left it, its buffers written, before
  // Object Settings' OK, from the run without a fault (the first).
  FolderImage created;
  int runsMade = 0;
  w.write = [&] {
    AlertScript script;
    ScriptExistingMap(script, "PICS\\pic.bmp", 0);
    const bool whole = runsMade++ == 0;
    script.Dialog(kPictureSettingsDialog)
        .Call([&](HWND) {
          if (!whole) return;
          CloseBufferedFiles();
          created = CrashImage(root_);
        })
        .Click(1);
    i32 status = InsertPICTDialog();
    if (FileChangeFaultHit()) script.ForgetUnshown();
    return status;
  };
  w.startTest = "DISABLED_StartedWriterTrees.*";
  // The note of the layer file to be made names the map folder by its full
  // path: the start runs where the insertion ran.
  w.inPlace = true;
  CrashRuns runs;
  RunToEveryCrashPoint(root_, w, 4, &runs);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(runs.doneAll.count("MAPA\\pic.bmp"), 1u);
  EXPECT_EQ(runs.doneAll.at("MAPA\\pic.bmp"), std::string(picture.begin(), picture.end()));
  const std::map<std::string, int> idsBefore = LiveObjectIDs(runs.beforeAll), idsDone = LiveObjectIDs(runs.doneAll);
  ASSERT_EQ(idsDone.size(), idsBefore.size() + 1) << "the whole run makes one object";
  ASSERT_TRUE(LiveObjectIDs(created) == idsDone) << "the object is made before Object Settings opens";
  int mended = 0;
  for (const CrashPoint& p : runs.points) {
    SCOPED_TRACE("change " + std::to_string(p.n));
    StartReport r;
    std::string shown;
    CheckInsertionPoint(p, runs, created, &r, &shown);
    ASSERT_FALSE(HasFatalFailure());
    const FolderImage& after = p.after;
    const std::map<std::string, int> ids = LiveObjectIDs(after);
    EXPECT_TRUE(ids == idsBefore || ids == idsDone) << "an object lost or doubled";
    if (ids == idsDone) EXPECT_EQ(after.count("MAPA\\pic.bmp"), 1u) << "the object names a picture that is not there";
    // The layer file made for the object and the picture's copy go together.
    if (ids == idsBefore) EXPECT_EQ(after.count("MAPA\\pic.bmp"), 0u) << "a copy that no object names is left: " << shown;
    for (const auto& f : after) EXPECT_FALSE(IsWholeFileTemporary(f.first)) << f.first << " is left";
    // Every file the start changed is named, with its map.
    std::string untold;
    for (const auto* image : {&p.frozen, &after})
      for (const auto& f : *image) {
        auto a = after.find(f.first), z = p.frozen.find(f.first);
        if ((a != after.end() && z != p.frozen.end() && a->second == z->second) || IsWholeFileTemporary(f.first))
          continue;
        // A journal of the program's own may go unsaid: what the start did
        // from it is told by the files it changed.
        if (f.first.size() > 4 && _stricmp(f.first.c_str() + f.first.size() - 4, ".JNL") == 0) continue;
        const size_t dot = f.first.rfind('.');
        if (shown.find(p.root + f.first.substr(0, dot)) == std::string::npos) untold += " " + f.first;
        if (f.first.rfind("MAPA", 0) == 0 && shown.find("\"Alpha") == std::string::npos)
          untold += " (map of " + f.first + ")";
      }
    EXPECT_EQ(untold, "") << "the start changed" << DescribeImageChanges(p.frozen, after) << " and showed: " << shown;
    if (!DescribeImageChanges(p.frozen, after).empty()) ++mended;
  }
  if (!getenv("VELDRAN_KEEP_CRASH_POINTS")) RemoveTree(runs.aside);
  std::printf("%d crash points, %d mended by the start\n", (int)runs.points.size(), mended);
}

// The same onto a map made for the picture, with no map at all (a new
// layer too) and with "Make New Map" (the chosen layer): after the start
// the new map is whole, its layer listed, its layer file holding the
// object and the picture beside it, or there is no trace of it; nothing of
// the program's is left, and what the start removed is told in one box
// naming the map and its folder.
TEST_F(CrashRestartInsertPicture, APictureOnANewMapStoppedAtAnyChangeLeavesTheWholeMapOrNoTrace) {
  struct Case {
    const char* what;
    bool withMap;
    const char* layer;      // the layer the new map's layer file holds
    const char* layerFile;  // its base name in the new folder
  } cases[] = {
      {"no map at all", false, "pic", "pic"},
      {"Make New Map", true, "Roads", "Roads"},
  };
  const std::vector<uint8_t> picture = ReadFile("PICS\\pic.bmp");
  const std::string pictureBytes(picture.begin(), picture.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveTree(PathOf("pic\\"));  // the whole run of the case before
    Reload(c.withMap);
    ASSERT_EQ(CloseBufferedFiles(), 0);
    const FolderImage base = TakeFolderImage(root_);
    const SettingsBlock settings = gSettings;
    ObjectID first;
    NewObjectID(&first);
    const uint32_t counter = ObjectIDCounter();
    CrashWriter w;
    w.restore = [&] {
      ForgetPendingObjects();
      DisposeObjectLists();
      DisposeUndoList();
      ResetTables();
      CloseBufferedFiles();
      RestoreFolderImage(root_, base);
      Load(c.withMap);
      EditSettings() = settings;
      SetObjectIDCounter(counter);
      // The whole run moved the view to the new map: each run starts from
      // the same view and focus point, so that its object covers the same rect.
      SetCurrentView(WRect{kX0, kY0, kX0 + kMapW * kUnitsPerPixel, kY0 + kMapH * kUnitsPerPixel});
      SetFocusPoint(WPoint{kX0 + kMapW / 2 * kUnitsPerPixel, kY0 + kMapH / 2 * kUnitsPerPixel});
      CloseBufferedFiles();
    };
    w.prepare = [] {};
    FolderImage created;
    int runsMade = 0;
    w.write = [&] {
      AlertScript script;
      if (c.withMap) script.Dialog(kInsertPictureDialog).Click(kInsertPictureMakeNewMap);
      Choose(script, "PICS\\pic.bmp");
      const bool whole = runsMade++ == 0;
      script.Dialog(kPictureSettingsDialog)
          .Call([&](HWND) {
            if (!whole) return;
            CloseBufferedFiles();
            created = CrashImage(root_);
          })
          .Click(1);
      i32 status = InsertPICTDialog();
      if (FileChangeFaultHit()) script.ForgetUnshown();
      return status;
    };
    w.startTest = "DISABLED_StartedWriterTrees.*";
    w.inPlace = true;
    CrashRuns runs;
    RunToEveryCrashPoint(root_, w, 5, &runs);
    ASSERT_FALSE(HasFatalFailure());
    const std::string folder = "pic\\", lyr = folder + c.layerFile + ".LYR";
    ASSERT_EQ(runs.doneAll.count(folder + "pic.bmp"), 1u);
    EXPECT_EQ(runs.doneAll.at(folder + "pic.bmp"), pictureBytes);
    ASSERT_EQ(runs.doneAll.count(lyr), 1u);
    const std::map<std::string, int> idsBefore = LiveObjectIDs(runs.beforeAll),
                                     idsDone = LiveObjectIDs(runs.doneAll);
    ASSERT_EQ(idsDone.size(), idsBefore.size() + 1) << "the whole run makes one object";
    int mended = 0, whole = 0;
    for (const CrashPoint& p : runs.points) {
      SCOPED_TRACE("change " + std::to_string(p.n));
      StartReport r;
      std::string shown;
      CheckInsertionPoint(p, runs, created, &r, &shown);
      ASSERT_FALSE(HasFatalFailure());
      const FolderImage& after = p.after;
      const std::map<std::string, int> ids = LiveObjectIDs(after);
      EXPECT_TRUE(ids == idsBefore || ids == idsDone) << "an object lost or doubled";
      std::string leftover, trace;
      for (const auto& f : after) {
        if (IsWholeFileTemporary(f.first) || (f.first.size() > 4 && f.first.compare(f.first.size() - 4, 4, ".JNL") == 0))
          leftover += " " + f.first;
        if (f.first.rfind(folder, 0) == 0) trace += " " + f.first;
      }
      EXPECT_EQ(leftover, "") << "the program's own files are left: " << shown;
      const std::string listed = std::string("pic|") + c.layerFile + "|" + c.layer;
      if (ids == idsDone) {
        // What the user sees: the map, its layer and the picture the object names.
        ++whole;
        EXPECT_EQ(after.count(folder + "NAME.MAP"), 1u);
        EXPECT_TRUE(r.files.count(listed)) << "the new map's layer file is loaded under its layer";
        EXPECT_TRUE(r.layers.count(c.layer)) << "its layer is listed";
        ASSERT_EQ(after.count(folder + "pic.bmp"), 1u) << "the object names a picture that is not there";
        EXPECT_EQ(after.at(folder + "pic.bmp"), pictureBytes) << "the picture is whole";
        ASSERT_EQ(after.count(folder + c.layerFile + ".OBJ"), 1u);
        EXPECT_NE(after.at(folder + c.layerFile + ".OBJ").find("pic.bmp"), std::string::npos)
            << "the object names its picture";
      } else {
        EXPECT_EQ(trace, "") << "a trace of the stopped insertion is left: " << shown;
        EXPECT_FALSE(r.files.count(listed));
        if (!c.withMap) EXPECT_FALSE(r.layers.count("pic")) << "a layer named after the picture is listed";
      }
      // The start's box names what it changed: in the new map's folder the
      // map and the folder, elsewhere the file.
      std::string untold;
      for (const auto* image : {&p.frozen, &after})
        for (const auto& f : *image) {
          auto a = after.find(f.first), z = p.frozen.find(f.first);
          if ((a != after.end() && z != p.frozen.end() && a->second == z->second) || IsWholeFileTemporary(f.first))
            continue;
          if (f.first.size() > 4 && _stricmp(f.first.c_str() + f.first.size() - 4, ".JNL") == 0) continue;
          if (f.first.rfind(folder, 0) == 0) {
            if (shown.find(p.root + "pic") == std::string::npos || shown.find("Map \"pic\"") == std::string::npos)
              untold += " " + f.first;
            continue;
          }
          const size_t dot = f.first.rfind('.');
          if (shown.find(p.root + f.first.substr(0, dot)) == std::string::npos) untold += " " + f.first;
        }
      EXPECT_EQ(untold, "") << "the start changed" << DescribeImageChanges(p.frozen, after) << " and showed: " << shown;
      if (!DescribeImageChanges(p.frozen, after).empty()) ++mended;
    }
    EXPECT_GT(whole, 0) << "some stop leaves the picture whole on its map";
    if (!getenv("VELDRAN_KEEP_CRASH_POINTS")) RemoveTree(runs.aside);
    std::printf("%s: %d crash points, %d mended by the start, %d with the picture whole\n", c.what,
                (int)runs.points.size(), mended, whole);
  }
}

// With no map at all, Insert Picture Object ended with OK or Cancel while
// one of its changes fails, or every change from one on (a full disk): a
// failure is told naming the file, and once a new process has started as
// the start does, the picture is whole on its new map, its layer listed
// (always so after an OK that succeeded), or there is no trace of the map,
// its layer or the copy; no file of the program's own is left behind.
TEST_F(CrashRestartInsertPicture, ANewMapInsertionFailingAtAnyChangeIsWholeOrLeavesNoTraceAfterTheStart) {
  struct Case {
    const char* what;
    i16 settingsEnd;
    void (*arm)(i32);
  } cases[] = {
      {"OK, one change failing", kObjectSettingsOK, &FailNthFileChange},
      {"Cancel, one change failing", kObjectSettingsCancel, &FailNthFileChange},
      {"OK, every change from one on failing", kObjectSettingsOK, &FailFileChangesFrom},
      {"Cancel, every change from one on failing", kObjectSettingsCancel, &FailFileChangesFrom},
  };
  const std::string listPath = root_.substr(0, root_.size() - 1) + "_trees.txt";
  const std::string reportPath = root_.substr(0, root_.size() - 1) + ".report";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int runs = 0, told = 0, whole = 0;
    for (int n = 1; n < 200; ++n) {
      SCOPED_TRACE("change " + std::to_string(n));
      RemoveTree(PathOf("pic\\"));
      Reload(false);
      ASSERT_EQ(CloseBufferedFiles(), 0);
      const FolderImage before = TakeFolderImage(root_);
      std::vector<ShownAlert> boxes;
      i32 status = 0;
      {
        AlertScript script;
        Choose(script, "PICS\\pic.bmp");
        script.Dialog(kPictureSettingsDialog).Click(c.settingsEnd);
        c.arm(n);
        status = InsertPICTDialog();
        DiscardBufferedFiles();
        if (FileChangeFaultHit()) script.ForgetUnshown();
        boxes = script.boxes;
      }
      const bool hit = FileChangeFaultHit() != 0;
      FailNthFileChange(0);
      if (!hit) break;
      ++runs;
      std::string shown;
      for (const ShownAlert& b : boxes) shown += OneLine(b.text) + "|";
      if (status < 0) EXPECT_FALSE(boxes.empty()) << "a failure is told";
      for (const ShownAlert& b : boxes)
        EXPECT_NE(b.text.find(root_), std::string::npos) << "the failure names the file: " << OneLine(b.text);
      if (!boxes.empty()) ++told;
      ForgetPendingObjects();
      DisposeObjectLists();
      DisposeUndoList();
      ResetTables();
      CloseBufferedFiles();
      WriteWholeText(listPath, root_ + "\n");
      ASSERT_TRUE(StartTreesInNewProcess("DISABLED_StartedWriterTrees.*", listPath)) << "the start ended";
      StartReport r = ParseStartReport(ReadWholeText(reportPath));
      ASSERT_TRUE(r.ran) << "the start loaded the tree";
      std::string started;
      for (const std::string& b : r.boxes) started += b + "|";
      EXPECT_LE(r.boxes.size(), 1u) << started;
      const FolderImage after = TakeFolderImage(root_);
      std::string leftover, trace;
      for (const auto& f : after) {
        if (IsWholeFileTemporary(f.first) || (f.first.size() > 4 && f.first.compare(f.first.size() - 4, 4, ".JNL") == 0))
          leftover += " " + f.first;
        if (f.first.rfind("pic\\", 0) == 0) trace += " " + f.first;
      }
      EXPECT_EQ(leftover, "") << "the program's own files are left: " << shown << " / " << started;
      EXPECT_EQ(DescribeLayerFileFaults(after), "") << started;
      // What the user sees: the picture whole on its map, or no trace of
      // either; an OK that succeeded keeps it.
      if (status == 0 && c.settingsEnd == kObjectSettingsOK)
        EXPECT_NE(trace, "") << "an insertion that succeeded is lost: " << started;
      if (!trace.empty()) {
        ++whole;
        EXPECT_EQ(after.count("pic\\NAME.MAP"), 1u) << trace;
        EXPECT_TRUE(r.files.count("pic|pic|pic")) << "the new map's layer file is loaded under its layer: " << trace;
        EXPECT_TRUE(r.layers.count("pic")) << "its layer is listed";
        ASSERT_EQ(after.count("pic\\pic.bmp"), 1u) << "the object names a picture that is not there: " << trace;
        EXPECT_EQ(after.at("pic\\pic.bmp"), before.at("PICS\\pic.bmp")) << "the picture is whole";
        EXPECT_EQ(LiveObjectIDs(after).size(), 1u) << "the map holds its object: " << shown << " / " << started;
      } else {
        EXPECT_FALSE(r.layers.count("pic")) << "a layer named after the picture is listed";
      }
    }
    EXPECT_GT(runs, 10);
    std::printf("%s: %d runs reached their fault, %d told, %d with the picture whole after the start\n", c.what, runs,
                told, whole);
  }
  DeleteFileA(listPath.c_str());
  DeleteFileA(reportPath.c_str());
}

}  // namespace
