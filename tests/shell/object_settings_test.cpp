// The object settings dialogs driven by scripted steps on a map tree made
// through the store: which dialog opens with which items, what OK writes,
// the undo record it leaves, and Undo and redo.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "render/view_shell.h"
#include "render/world_screen.h"
#include "shell/program_hooks.h"
#include "shell/startup.h"
#include "store/edits/edit_hooks.h"
#include "toolbox/drawing/port_fonts.h"
#include "resources/resource.h"
#include "shell/objects/commit_object_settings.h"
#include "shell/objects/object_graphics_controls.h"
#include "store/edits/object_find.h"
#include "store/edits/undo.h"
#include "toolbox/text/color_text.h"
#include "store/records/object_colour.h"
#include "support/drawing_canvas.h"
#include "tests/shell/object_settings_fixture.h"
#include "toolbox/dialogs/dialog_items.h"
#include "toolbox/glue/shell_hooks.h"

namespace {

// Queues the answers to the dialogs first, then opens the settings and checks what was shown, what
// the record holds and what Undo brings back. The queued steps run inside the dialog call, so a
// Call step sees the live window, while script.dialogs and script.boxes are read afterwards. Where
// no control is the subject, a Call step changes the dialog's ObjectEdit directly and OK writes
// that. Tests often keep the first ObjectRef beside the returned one, because a longer name or
// another layer gives the object a new record.
bool Enabled(HWND dialog, int item) { return IsWindowEnabled(GetDlgItem(dialog, item)) != 0; }
// True only while the dialog itself is visible too, as IsWindowVisible also looks at the parent
// windows.
bool Shown(HWND dialog, int item) { return IsWindowVisible(GetDlgItem(dialog, item)) != 0; }

// Each case leaves with Cancel, so nothing is written. The states of the controls have to be read
// in the Call step, while the window exists; the texts are kept by the script and can be compared
// later.
TEST_F(ObjectSettingsTest, EachTypeAndEditStateOpensItsOwnTemplate) {
  struct Case {
    u8 type;
    i32 layer;  // 0 Roads (unlocked), 1 Locked
    i16 dialog;
    // Null for points, texts and pictures, which have templates of their own without this check.
    const char* typeName;  // its shape dialog's type name
  } cases[] = {
      {kObjectRect, 0, kObjectSettingsDialog, "Rectangle"},
      {kObjectCircle, 0, kObjectSettingsDialog, "Circle"},
      {kObjectPolyline, 0, kObjectSettingsDialog, "Polyline"},
      {kObjectPolygon, 0, kObjectSettingsDialog, "Polygon"},
      {kObjectPoint, 0, kPointSettingsDialog, nullptr},
      {kObjectText, 0, kTextSettingsDialog, nullptr},
      {kObjectPicture, 0, kPictureSettingsDialog, nullptr},
      {kObjectRect, 1, kObjectSettingsViewDialog, "Rectangle"},
      {kObjectPoint, 1, kPointSettingsViewDialog, nullptr},
      {kObjectText, 1, kTextSettingsViewDialog, nullptr},
      {kObjectPicture, 1, kPictureSettingsViewDialog, nullptr},
  };
  for (const Case& c : cases) {
    ObjectRef r = Make(c.type, c.layer ? locked_ : roads_);
    AlertScript script;
    bool classSet = false, layerSet = false, fillShown = false, nameFocused = false;
    script.Dialog(c.dialog)
        .Call([&](HWND d) {
          classSet = Enabled(d, kObjectSettingsSetClass);
          layerSet = Enabled(d, kObjectSettingsSetLayer);
          fillShown = Shown(d, kObjectSettingsFill);
          nameFocused = GetFocus() == GetDlgItem(d, kObjectSettingsName);
        })
        .Click(kObjectSettingsCancel);
    EXPECT_EQ(Open(&r), 3) << (int)c.type;
    ASSERT_EQ(script.dialogs.size(), 1u);
    const ShownDialog& shown = script.dialogs[0];
    EXPECT_EQ(shown.templateNumber, c.dialog);
    EXPECT_EQ(shown.shownTexts.at(kObjectSettingsName), "Elm St");
    EXPECT_EQ(shown.shownTexts.at(kObjectSettingsLayer), c.layer ? "Locked" : "Roads");
    EXPECT_EQ(shown.shownTexts.at(kObjectSettingsMap), "Alpha");
    EXPECT_EQ(shown.shownTexts.at(kObjectSettingsOwner), "OWN1");
    // The editable templates have even numbers and the view-only ones odd numbers, so the table
    // needs no column for it.
    bool editable = c.dialog % 2 == 0;
    EXPECT_EQ(classSet, editable) << c.dialog;
    EXPECT_EQ(layerSet, editable) << c.dialog;
    if (c.typeName) {
      EXPECT_EQ(shown.shownTexts.at(kObjectSettingsTypeName), c.typeName);
      EXPECT_EQ(fillShown, c.type != kObjectPolyline) << "a polyline has no fill";
    }
    if (c.type == kObjectPicture) {
      EXPECT_EQ(shown.shownTexts.at(kPictureSettingsFile), "PIC");
    }
  }
}

TEST_F(ObjectSettingsTest, RightsDecideBetweenEditableAndViewOnly) {
  ObjectRef r = Make(kObjectRect, roads_);
  // Permission on an unlocked map gives the editable dialog. Taking the permission away or locking
  // the map gives the view-only one, and force opens the editable dialog even without permission.
  struct Case {
    i32 permission;
    i32 mapLocked;
    bool force;
    i16 dialog;
  } cases[] = {{1, 0, false, kObjectSettingsDialog},
               {0, 0, false, kObjectSettingsViewDialog},
               {1, 1, false, kObjectSettingsViewDialog},
               {0, 0, true, kObjectSettingsDialog}};
  for (const Case& c : cases) {
    EditSettings().EditPermission = c.permission;
    EditMapAt(MapIDToIndex(alpha_))->locked = c.mapLocked;
    AlertScript script;
    script.Dialog(c.dialog).Click(kObjectSettingsCancel);
    EXPECT_EQ(Open(&r, c.force), 3);
  }
  // Full rights again, so that the bit cleared below is the one thing left that can make the
  // dialog view only.
  EditMapAt(MapIDToIndex(alpha_))->locked = 0;
  EditSettings().EditPermission = 1;
  // The record's own editable bit, cleared, makes it view only.
  i32 flags = 0;
  ASSERT_EQ(FSGetObjectVersionFlags(Obj(r), r.position, &flags), 0);
  // Masks out just the editable bit and writes the other flags back as they were read.
  ASSERT_EQ(FSSetObjectVersionFlags(Obj(r), r.position, flags & ~kObjectVersionEditable), 0);
  AlertScript script;
  script.Dialog(kObjectSettingsViewDialog).Click(kObjectSettingsOK);
  // Has to come after the flag is cleared: ObjBytes writes the buffers out first, so an earlier
  // copy would differ by that bit and the comparison would fail.
  std::vector<uint8_t> before = ObjBytes(alpha_, roads_);
  EXPECT_EQ(Open(&r), 1);
  EXPECT_EQ(ObjBytes(alpha_, roads_), before) << "OK in a view-only dialog writes nothing";
}

TEST_F(ObjectSettingsTest, AnAliasOpensItsLiveObjectAndIsNeverWritten) {
  ObjectRef target = Make(kObjectRect, roads_, 0, "Target");
  ObjectRef alias = Alias(target, "Alias");
  std::vector<uint8_t> aliasBytes;
  {
    i32 length = 0;
    ASSERT_EQ(FSGetObjectLength(Obj(alias), alias.position, &length), 0);
  }
  AlertScript script;
  script.Dialog(kObjectSettingsDialog).Type(kObjectSettingsName, "Renamed").Click(kObjectSettingsOK);
  // Starts as the alias and comes back as a reference to the object behind it, so the FullName(r)
  // check below reads the renamed target, while alias still leads to the alias record.
  ObjectRef r = alias;
  EXPECT_EQ(Open(&r), 1);
  EXPECT_EQ(script.dialogs[0].shownTexts.at(kObjectSettingsName), "Target");
  EXPECT_EQ(r.mapID, target.mapID);
  EXPECT_EQ(r.layerID, target.layerID);
  EXPECT_EQ(FullName(r), "Renamed");
  EXPECT_EQ(FullName(alias), "Alias") << "the alias record keeps its own name";
}

TEST_F(ObjectSettingsTest, OkWithoutChangeWritesNothingAndKeepsUndo) {
  ObjectRef r = Make(kObjectPolygon, roads_);
  // Set by hand as a marker: an undo record made by OK would replace this kind, and the last check
  // would see it.
  EditSettings().UndoKind = kUndoDeletion;
  std::vector<uint8_t> before = ObjBytes(alpha_, roads_);
  AlertScript script;
  script.Dialog(kObjectSettingsDialog).Click(kObjectSettingsOK);
  EXPECT_EQ(Open(&r), 1);
  EXPECT_EQ(ObjBytes(alpha_, roads_), before);
  EXPECT_EQ(gSettings.UndoKind, kUndoDeletion);
}

TEST_F(ObjectSettingsTest, RenameWritesTheRecordAndUndoRedoes) {
  ObjectRef r = Make(kObjectRect, roads_, 0, "Elm St");
  AlertScript script;
  script.Dialog(kObjectSettingsDialog).Type(kObjectSettingsName, "Oak").Click(kObjectSettingsOK);
  // Open may change the reference it is given, so r stays as the place where the record was. "Oak"
  // has 3 letters against the 6 of "Elm St", so both must be equal afterwards.
  ObjectRef now = r;
  EXPECT_EQ(Open(&now), 1);
  EXPECT_TRUE(EqualObjectRefs(now, r)) << "a shorter name fits its record";
  EXPECT_EQ(FullName(now), "Oak");
  ASSERT_EQ(gSettings.UndoKind, kUndoObjectSettings);
  // Holds the values from before the change, not the ones typed. ref and previousRef are equal
  // here because the record did not move; after a longer name previousRef is what still leads to
  // the old record.
  const SettingsUndoRecord& rec = gSettings.Undo;
  EXPECT_TRUE(EqualObjectRefs(rec.ref, r));
  EXPECT_TRUE(EqualObjectRefs(rec.previousRef, r));
  EXPECT_STREQ(rec.name, "Elm St");
  EXPECT_STREQ(rec.key1, "OWN1");
  EXPECT_STREQ(rec.cfcc, "A41");
  EXPECT_EQ(rec.dx, 0);
  // Undo exchanges the record's values with the kept ones, so the first call gives "Elm St" and
  // the next one "Oak" again.
  EXPECT_EQ(Undo(), 0);
  EXPECT_EQ(FullName(r), "Elm St");
  EXPECT_EQ(Undo(), 0);
  EXPECT_EQ(FullName(r), "Oak") << "a second Undo redoes";
}

TEST_F(ObjectSettingsTest, LongerNameCopiesTheRecordAndUndoBringsTheOldBack) {
  // The record is made for a name of 3 letters and the new one has 20, so it cannot be written in
  // place. OK makes a record at another position, and r goes on naming the old one.
  ObjectRef r = Make(kObjectRect, roads_, 0, "Elm");
  AlertScript script;
  script.Dialog(kObjectSettingsDialog).Type(kObjectSettingsName, "Elm Street Extension").Click(kObjectSettingsOK);
  ObjectRef now = r;
  EXPECT_EQ(Open(&now), 1);
  EXPECT_NE(now.position, r.position);
  EXPECT_EQ(FullName(now), "Elm Street Extension");
  EXPECT_TRUE(EqualObjectRefs(gSettings.Undo.previousRef, r));
  EXPECT_EQ(Undo(), 0);
  i32 found = 0;
  char idText[kObjectIDTextSize];
  ObjectID id;
  ASSERT_EQ(FSGetObjectID(Obj(r), r.position, &id), 0);
  ObjectRef live;
  // The ID is read from the old record and then looked up on the layer. Finding it at r shows that
  // the old record is the live one again and that the longer copy no longer answers to the ID.
  ASSERT_EQ(FindObjectByID(ObjectIDToText(id, idText), alpha_, roads_, &live, &found), 0);
  ASSERT_EQ(found, 1) << "one live object after Undo";
  EXPECT_TRUE(EqualObjectRefs(live, r));
}

TEST_F(ObjectSettingsTest, NameTakesTheRecordsWholeCapacityAndUndoRestoresItUncut) {
  // With the 7 letters of the prefix and the space between them the full name comes to 128
  // characters.
  const std::string longName(120, 'a');
  ObjectRef r = Make(kObjectRect, roads_, 0, longName.c_str(), "NNNNNNN");
  EXPECT_EQ(FullName(r), "NNNNNNN " + longName);
  AlertScript script;
  script.Dialog(kObjectSettingsDialog).Type(kObjectSettingsName, "Short").Click(kObjectSettingsOK);
  ObjectRef now = r;
  EXPECT_EQ(Open(&now), 1);
  EXPECT_EQ(FullName(now), "Short");
  EXPECT_EQ(Undo(), 0);
  // Reads the two parts separately, so a cut in either one would show.
  EXPECT_EQ(Names(r), std::make_pair(std::string("NNNNNNN"), longName)) << "beyond the record's 10 and 100 bytes";
}

TEST_F(ObjectSettingsTest, MoreThanTheRecordHoldsIsRefusedNeverCut) {
  ObjectRef r = Make(kObjectRect, roads_);
  // The two lengths stand on either side of the limit: 127 characters are stored whole, 128 are
  // refused.
  const std::string fits(127, 'b'), tooLong(128, 'c');
  {
    AlertScript script;
    script.Dialog(kObjectSettingsDialog).Type(kObjectSettingsName, fits).Click(kObjectSettingsOK);
    ObjectRef now = r;
    EXPECT_EQ(Open(&now), 1);
    EXPECT_EQ(FullName(now), fits);
    // Follows the object to its present record, which may have moved for the longer name; the
    // refused attempt below starts from there.
    r = now;
  }
  AlertScript script;
  // Sets the text by a call instead of typing it. A limit on an edit field holds for typed text
  // only, so this way the 128 characters reach the check that OK makes.
  script.Dialog(kObjectSettingsDialog)
      .Call([&](HWND d) { SetWindowTextA(GetDlgItem(d, kObjectSettingsName), tooLong.c_str()); })
      .Click(kObjectSettingsOK);
  ObjectRef now = r;
  EXPECT_EQ(Open(&now), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes[0].text.find("longer than"), std::string::npos);
  // The refusal leaves the earlier name in place, without the first 127 letters of the new one.
  EXPECT_EQ(FullName(r), fits);
}

TEST_F(ObjectSettingsTest, DirectionalPrefixIsAskedUnlessItIsTheOldOne) {
  // An object without a prefix: "N Main" raises the question, and Yes splits it into "N" and
  // "Main".
  ObjectRef plain = Make(kObjectPolyline, roads_, 0, "Main");
  {
    AlertScript script;
    script.Dialog(kObjectSettingsDialog).Type(kObjectSettingsName, "N Main").Click(kObjectSettingsOK);
    script.Dialog(kPrefixAlert).Click(kPrefixAlertYes);
    ObjectRef now = plain;
    EXPECT_EQ(Open(&now), 1);
    EXPECT_EQ(Names(now), std::make_pair(std::string("N"), std::string("Main")));
    EXPECT_EQ(script.dialogs.size(), 2u);
  }
  {
    // The same question answered with No: the prefix stays empty and the letter remains part of
    // the name.
    ObjectRef other = Make(kObjectPolyline, roads_, 0, "Oak");
    AlertScript script;
    script.Dialog(kObjectSettingsDialog).Type(kObjectSettingsName, "S Oak").Click(kObjectSettingsOK);
    script.Dialog(kPrefixAlert).Click(kPrefixAlertNo);
    EXPECT_EQ(Open(&other), 1);
    EXPECT_EQ(Names(other), std::make_pair(std::string(""), std::string("S Oak"))) << "No keeps it whole";
  }
  // This object already has the prefix "N", so "N Elmwood" is split into "N" and "Elmwood" at
  // once. The single entry in script.dialogs proves that no alert came up.
  ObjectRef prefixed = Make(kObjectPolyline, roads_, 0, "Elm", "N");
  AlertScript script;
  script.Dialog(kObjectSettingsDialog).Type(kObjectSettingsName, "N Elmwood").Click(kObjectSettingsOK);
  EXPECT_EQ(Open(&prefixed), 1);
  EXPECT_EQ(Names(prefixed), std::make_pair(std::string("N"), std::string("Elmwood")));
  EXPECT_EQ(script.dialogs.size(), 1u) << "the old prefix is split without asking";
}

TEST_F(ObjectSettingsTest, AnotherLayerWithTheSameIDRefusesTheMoveWithMinusOne) {
  ObjectRef r = Make(kObjectRect, roads_);
  i32 copy = -1;
  ObjectCopy c;
  c.from = r;
  c.toMapID = alpha_;
  c.toLayerID = streets_;
  c.nameCapacity = 10;
  // The copy on Streets keeps the ID of the object on Roads. Moving the original there would put
  // two objects with one ID on the same layer, which is what OK has to refuse.
  ASSERT_EQ(FSCopyObjectWithoutAliases(c, &copy), 0);
  // Both files are taken before the attempt, because a move touches two layers: it adds a record
  // to one and deletes from the other. A refusal that came halfway would show in one of them.
  std::vector<uint8_t> roads = ObjBytes(alpha_, roads_), streets = ObjBytes(alpha_, streets_);
  AlertScript script;
  script.Dialog(kObjectSettingsDialog)
      .Call([&](HWND d) { ObjectEditOf(d)->ref.layerID = streets_; })
      .Click(kObjectSettingsOK);
  ObjectRef now = r;
  EXPECT_EQ(Open(&now), -1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes[0].text.find("same ID"), std::string::npos);
  EXPECT_EQ(ObjBytes(alpha_, roads_), roads);
  EXPECT_EQ(ObjBytes(alpha_, streets_), streets);
  // The caller's reference must still name the old record, although the layer in the dialog's edit
  // had been changed.
  EXPECT_TRUE(EqualObjectRefs(now, r));
}

TEST_F(ObjectSettingsTest, MovingToAnotherLayerCopiesAndDeletesTheOld) {
  ObjectRef r = Make(kObjectRect, roads_);
  AlertScript script;
  // Changes the layer in the edit itself, so the move is tested without the Move to Layer dialog.
  script.Dialog(kObjectSettingsDialog)
      .Call([&](HWND d) { ObjectEditOf(d)->ref.layerID = streets_; })
      .Click(kObjectSettingsOK);
  ObjectRef now = r;
  EXPECT_EQ(Open(&now), 1);
  EXPECT_EQ(now.layerID, streets_);
  EXPECT_EQ(FullName(now), "Elm St");
  // The count covers live objects: it falls from 1 to 0 with the move, although Undo can still
  // bring the old record back. After Undo, Roads has 1 again and Streets 0.
  EXPECT_EQ(LayerFileAt(MapIDToIndex(alpha_), LayerIDToFileIndex(MapIDToIndex(alpha_), roads_))->objectCount, 0);
  EXPECT_EQ(Undo(), 0);
  EXPECT_EQ(LayerFileAt(MapIDToIndex(alpha_), LayerIDToFileIndex(MapIDToIndex(alpha_), roads_))->objectCount, 1);
  EXPECT_EQ(LayerFileAt(MapIDToIndex(alpha_), LayerIDToFileIndex(MapIDToIndex(alpha_), streets_))->objectCount, 0);
}

// The layer's "Set" opens Move to Layer; the layer chosen there is the one
// OK moves the object to, and its name shows in the dialog at once.
TEST_F(ObjectSettingsTest, TheLayerSetButtonChoosesTheLayerInMoveToLayer) {
  ObjectRef r = Make(kObjectRect, roads_);
  AlertScript script;
  std::string shown;
  script.Dialog(kObjectSettingsDialog)
      .Click(kObjectSettingsSetLayer)
      .Call([&](HWND d) {
        // Runs after Move to Layer has closed and before OK, so it reads the name that the choice
        // alone put into the dialog.
        char text[64] = "";
        GetDlgItemTextA(d, kObjectSettingsLayer, text, sizeof text);
        shown = text;
      })
      .Click(kObjectSettingsOK);
  // Offered: the unlocked layers but the object's own, by name.
  script.Dialog(kMoveToLayerDialog).Select(kMoveToLayerList, 1).Click(kMoveToLayerMove);  // Places, Streets
  ObjectRef now = r;
  EXPECT_EQ(Open(&now), 1);
  ASSERT_EQ(script.dialogs.size(), 2u) << "Move to Layer never opened";
  EXPECT_EQ(shown, "Streets");
  EXPECT_EQ(now.layerID, streets_);
  EXPECT_EQ(FullName(now), "Elm St");
  // The object has left Roads; a copy without the deletion would leave 1 here.
  EXPECT_EQ(LayerFileAt(MapIDToIndex(alpha_), LayerIDToFileIndex(MapIDToIndex(alpha_), roads_))->objectCount, 0);
}

TEST_F(ObjectSettingsTest, ANewObjectTakesTheGraphicsOfTheLayerChosenWithSet) {
  EditSettings().EditMapID = alpha_;
  // Roads, where the new object would go without the choice, gets another colour and width than
  // Streets. If the dialog kept the graphics it started with, index 5 and width 1 would reach the
  // record.
  EditLayerAt(LayerIDToIndex(roads_))->defaultGraphics.v[kGraphicsColor] = ColorIndexToNum(5);
  EditLayerAt(LayerIDToIndex(roads_))->defaultGraphics.v[kGraphicsSize] = 1;
  EditLayerAt(LayerIDToIndex(streets_))->defaultGraphics.v[kGraphicsColor] = ColorIndexToNum(15);  // "Red"
  EditLayerAt(LayerIDToIndex(streets_))->defaultGraphics.v[kGraphicsSize] = 4;
  // No object yet: the dialog fills the reference in when OK has created one.
  ObjectRef r = {-1, -1, -1};
  // In the order top, left, bottom, right: a box 30 pixels wide and 20 high.
  Rect screen = {10, 10, 30, 40};
  AlertScript script;
  std::string shown;
  script.Dialog(kObjectSettingsDialog)
      .Click(kObjectSettingsSetLayer)
      .Call([&](HWND d) {
        char text[64] = "";
        GetDlgItemTextA(d, kObjectSettingsLayer, text, sizeof text);
        shown = text;
      })
      .Click(kObjectSettingsOK);
  script.Dialog(kMoveToLayerDialog).Select(kMoveToLayerList, 1).Click(kMoveToLayerMove);
  EXPECT_EQ(ObjectSettingsDialog(&r, true, kObjectRect, screen, 0, false), 1);
  ASSERT_EQ(script.dialogs.size(), 2u) << "Move to Layer never opened";
  EXPECT_EQ(shown, "Streets");
  EXPECT_EQ(r.layerID, streets_);
  ObjectGraphics g;
  // Reads the stored record, not the dialog's edit, so it shows what OK really wrote.
  ASSERT_EQ(FSGetObjectGraphics(Obj(r), r.position, &g), 0);
  EXPECT_EQ(g.v[kGraphicsColor], ColorIndexToNum(15)) << "the new layer's colour";
  EXPECT_EQ(g.v[kGraphicsSize], 4) << "the new layer's width";
}

TEST_F(ObjectSettingsTest, UndoOfACircleRestoresItsRect) {
  ObjectRef r = Make(kObjectCircle, roads_);
  const WRect old = RectOf(r);
  // Moves two of the edges by 500, so the rect grows from 1000 to 1500 units each way.
  const WRect bigger = MakeWRect(old.xMin, old.yMin, old.xMax + 500, old.yMax + 500);
  AlertScript script;
  script.Dialog(kObjectSettingsDialog).Call([&](HWND d) { ObjectEditOf(d)->rect = bigger; }).Click(kObjectSettingsOK);
  ObjectRef now = r;
  EXPECT_EQ(Open(&now), 1);
  // The stored rect is not the one asked for, so it is read back and kept. The second Undo must
  // return to exactly this one.
  const WRect changed = RectOf(now);  // made a ground square around the new rect
  EXPECT_FALSE(EqualWRects(changed, old));
  EXPECT_EQ(Undo(), 0);
  EXPECT_TRUE(EqualWRects(RectOf(r), old));
  EXPECT_EQ(Undo(), 0);
  EXPECT_TRUE(EqualWRects(RectOf(r), changed));
}

TEST_F(ObjectSettingsTest, ColourPopupChoiceAndCustomColourReachTheRecord) {
  ObjectRef r = Make(kObjectRect, roads_);
  AlertScript script;
  script.Dialog(kObjectSettingsDialog)
      .Select(kObjectSettingsColor, 14)
      .Select(kObjectSettingsLineStyle, 2)
      .Click(kObjectSettingsOK);  // "Red", line style 3
  EXPECT_EQ(Open(&r), 1);
  ObjectGraphics g;
  ASSERT_EQ(FSGetObjectGraphics(Obj(r), r.position, &g), 0);
  // List entries count from 0 and colour indexes from 1, so entry 14 of the pop-up is index 15.
  EXPECT_EQ(g.v[kGraphicsColor], ColorIndexToNum(15));
  // One choice in the line style list sets two values: entry 2 gives line style 1 and width 2.
  EXPECT_EQ(g.v[kGraphicsLineStyle], 1);
  EXPECT_EQ(g.v[kGraphicsSize], 2);
  // A custom colour in use shows "Other..."; a palette colour clears its in-use bit.
  ObjectEdit edit = {};
  edit.colourWord = EncodeObjectRGB(RGB(10, 20, 30));
  EXPECT_EQ(ObjectColorChoice(edit), kOtherColorChoice);
  edit.colourWord = ClearColourWordInUse(edit.colourWord);
  edit.graphics.v[kGraphicsColor] = ColorIndexToNum(15);
  // The choice is an index again: index 15 was turned into a colour number above and comes back as
  // 15.
  EXPECT_EQ(ObjectColorChoice(edit), 15);
}

TEST_F(ObjectSettingsTest, AVectorObjectNeedsAPaperScaleName) {
  ObjectRef r = Make(kObjectRect, roads_);
  u8 v00[4] = {'V', '0', '0', 0};
  // Written straight into the record before the dialog opens, because the class decides both
  // whether its Set button is enabled and which names OK accepts.
  ASSERT_EQ(FSSetObjectCFCC(Obj(r), r.position, v00), 0);
  AlertScript script;
  // Starts as true, so the check below also fails if the Call step did not run.
  bool classSet = true;
  // One script covers both attempts. The first OK shows a box and leaves the dialog open, so the
  // steps go on with a second name in the same window, and Open returns just once, with 1.
  script.Dialog(kObjectSettingsDialog)
      .Call([&](HWND d) { classSet = Enabled(d, kObjectSettingsSetClass); })
      .Type(kObjectSettingsName, "Vector")
      .Click(kObjectSettingsOK)
      .Type(kObjectSettingsName, "1 in = 2000")
      .Click(kObjectSettingsOK);
  EXPECT_EQ(Open(&r), 1);
  EXPECT_FALSE(classSet) << "V00 keeps its class";
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_NE(script.boxes[0].text.find("not valid for a vector object"), std::string::npos);
  EXPECT_EQ(FullName(r), "1 in = 2000");
}

TEST_F(ObjectSettingsTest, NewObjectIsCreatedOnTheEditLayerWithUndo) {
  EditSettings().EditMapID = alpha_;
  ObjectRef r = {-1, -1, -1};
  Rect screen = {10, 10, 30, 40};
  AlertScript script;
  script.Dialog(kObjectSettingsDialog).Type(kObjectSettingsName, "Pond").Click(kObjectSettingsOK);
  EXPECT_EQ(ObjectSettingsDialog(&r, true, kObjectRect, screen, 0, false), 1);
  EXPECT_EQ(script.dialogs[0].shownTexts.at(kObjectSettingsName), "untitled");
  // Nothing in the script chose a layer, so the object went to the edit layer, which is Roads
  // here.
  EXPECT_EQ(r.layerID, roads_);
  EXPECT_EQ(FullName(r), "Pond");
  EXPECT_EQ(gSettings.UndoKind, kUndoNewObject);
  EXPECT_EQ(gSettings.LastEditLayerID, roads_);
  // Undoing a creation deletes the object, so the kind left behind is that of a deletion.
  EXPECT_EQ(Undo(), 0);
  EXPECT_EQ(gSettings.UndoKind, kUndoDeletion);
}

TEST_F(ObjectSettingsTest, NewObjectOnALockedLayerIsRefusedBeforeAnythingIsMade) {
  EditSettings().EditMapID = alpha_;
  EditSettings().EditPermission = 0;  // a browsing user: only the own map
  ObjectRef r = {-1, -1, -1};
  Rect screen = {10, 10, 30, 40};
  AlertScript script;
  // Refused before a dialog opens: the one message box is all that is shown.
  EXPECT_EQ(ObjectSettingsDialog(&r, true, kObjectRect, screen, 0, false), -1);
  EXPECT_TRUE(script.dialogs.empty());
  ASSERT_EQ(script.boxes.size(), 1u);
  // This test makes no object beforehand, so Roads has no file in Alpha. An index other than -1
  // would mean that the refusal came only after a file had been created.
  EXPECT_EQ(LayerIDToFileIndex(MapIDToIndex(alpha_), roads_), -1) << "no layer file was made";
}

TEST_F(ObjectSettingsTest, NewTextOpensEditTextFirstAndTakesItsText) {
  EditSettings().EditMapID = alpha_;
  ObjectRef r = {-1, -1, -1};
  Rect screen = {10, 10, 30, 40};
  AlertScript script;
  // Edit Text comes up as soon as Object Settings is set up.
  script.Dialog(kEditTextDialog).Type(kEditTextText, "Harbour").Click(kEditTextOK);
  script.Dialog(kTextSettingsDialog).Click(kObjectSettingsOK);
  EXPECT_EQ(ObjectSettingsDialog(&r, true, kObjectText, screen, 0, false), 1);
  ASSERT_EQ(script.dialogs.size(), 2u);
  char text[kObjectTextBufferSize] = "";
  ASSERT_EQ(FSGetObjectText(Obj(r), r.position, text, nullptr), 0);
  EXPECT_STREQ(text, "Harbour");
  char cfcc[4];
  u8 raw[4];
  ASSERT_EQ(FSGetObjectCFCC(Obj(r), r.position, raw), 0);
  // The script chooses no class, so X00 is what the program itself gives a new text; objects from
  // Make carry A41 instead.
  EXPECT_STREQ(CFCCToText(raw, cfcc), "X00");
}

// A map window of 400 x 300 pixels over the fixture's view.
void RunProgramHookInstaller(const char* name) {
  i32 count = 0;
  // A name that is not in the list installs nothing and reports nothing, so the name passed in
  // must match exactly.
  const HookInstaller* installers = ProgramHookInstallers(&count);
  for (i32 i = 0; i < count; ++i)
    if (std::strcmp(installers[i].name, name) == 0) installers[i].install();
}

// Gives the view a fixed map rect, so the scale between world and screen does not depend on a real
// window.
void FourHundredByThreeHundred(Rect* r) { QDSetRect(r, 0, 0, 400, 300); }

// A text placed with a click starts as an empty box at the click; the map
// must show it at the size of its letters there, as a partner's or an
// import's new text is.
TEST_F(ObjectSettingsTest, ANewTextTakesTheBoxOfItsLettersAroundTheClick) {
  ViewShellHooks hooks = {};
  hooks.getMapRect = &FourHundredByThreeHundred;
  InstallViewShellHooks(&hooks);
  RunProgramHookInstaller("InstallShellEditHooks");  // the program's own, as start-up installs them
  HWND main = GetMainWindow();
  // With no main window set, the letters are measured in the current port, which the canvas below
  // becomes. The old window and port are kept to be put back at the end.
  SetMainWindow(nullptr);
  GrafPtr saved = nullptr;
  QDGetPort(&saved);
  DrawingCanvas port(16, 16);
  QDSetPort(port.dc());
  EditSettings().EditMapID = alpha_;
  struct {
    const char* text;
    Point click;
  } cases[] = {{"Camp", {150, 200}}, {"Long Harbour Road", {40, 90}}};
  i32 widthOfCamp = 0;
  for (const auto& c : cases) {
    ObjectRef r = {-1, -1, -1};
    // Both corners lie on the click, which makes an empty box. A Point is written with v first, so
    // {150, 200} is 150 pixels down and 200 across.
    Rect screen = {c.click.v, c.click.h, c.click.v, c.click.h};
    AlertScript script;
    script.Dialog(kEditTextDialog).Type(kEditTextText, c.text).Click(kEditTextOK);
    script.Dialog(kTextSettingsDialog).Click(kObjectSettingsOK);
    ASSERT_EQ(ObjectSettingsDialog(&r, true, kObjectText, screen, 0, false), 1) << c.text;
    const WRect rect = RectOf(r);
    // World y grows upwards and screen y downwards, so the top left corner on screen comes from
    // xMin and yMax.
    Point tl = WorldToScreenPoint(rect.xMin, rect.yMax), br = WorldToScreenPoint(rect.xMax, rect.yMin);
    EXPECT_GE(br.v - tl.v, 10) << c.text << ": a line of letters high";
    EXPECT_GE(br.h - tl.h, 20) << c.text << ": wider than a letter";
    // One pixel of tolerance, because the conversion to pixels and the halving both round.
    EXPECT_LE(std::abs((tl.h + br.h) / 2 - c.click.h), 1) << c.text << ": centred on the click";
    EXPECT_LE(std::abs((tl.v + br.v) / 2 - c.click.v), 1) << c.text;
    // The first case, "Camp", leaves its width here, and the second and longer text is compared
    // with it.
    if (!widthOfCamp)
      widthOfCamp = br.h - tl.h;
    else
      EXPECT_GT(br.h - tl.h, widthOfCamp) << "a longer text is wider";
  }
  // The canvas is destroyed at the end of this function, so the port must not stay on it.
  QDSetPort(saved);
  SetMainWindow(main);
  InstallEditHooks(nullptr);
  InstallViewShellHooks(nullptr);
}

// Text Settings offers every installed face the program has a font number
// for, and OK writes the chosen face's number.
TEST_F(ObjectSettingsTest, TheFontListOffersTheInstalledFacesTheProgramKnows) {
  ObjectRef r = Make(kObjectText, roads_);
  std::vector<std::string> faces;
  AlertScript script;
  script.Dialog(kTextSettingsDialog)
      .Call([&faces](HWND dialog) {
        HWND combo = GetDlgItem(dialog, kTextSettingsFont);
        LRESULT n = SendMessageA(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < n; ++i) {
          // CB_GETLBTEXT copies a text without regard to the size of the buffer, so there is room
          // for four times the length of a face name.
          char face[LF_FACESIZE * 4] = "";
          SendMessageA(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)face);
          faces.push_back(face);
        }
        SendMessageA(combo, CB_SETCURSEL, (WPARAM)(n - 1), 0);
        // CB_SETCURSEL does not notify the dialog as a user's choice does. The notification is
        // sent by hand, or the dialog would not learn of the new face.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kTextSettingsFont, CBN_SELCHANGE), (LPARAM)combo);
      })
      .Click(kObjectSettingsOK);
  EXPECT_EQ(Open(&r), 1);
  ASSERT_FALSE(faces.empty()) << "no face in the Font pop-up";
  std::string all;
  for (const std::string& f : faces) {
    i16 number = 0;
    QDGetFNum(f.c_str(), &number);
    // A face whose number comes back as 0 or -1 counts as unknown to the program and must not be
    // offered.
    EXPECT_TRUE(number != 0 && number != -1) << f;
    // The bar ends each name, so "Symbol|" does not match a face whose name merely begins with
    // Symbol.
    all += f + "|";
  }
  // The faces the build puts into every prefix of the program.
  for (const char* face : {"Courier New", "Symbol", "Times New Roman"})
    EXPECT_NE(all.find(std::string(face) + "|"), std::string::npos) << face << " missing from " << all;
  ObjectGraphics g;
  ASSERT_EQ(FSGetObjectGraphics(Obj(r), r.position, &g), 0);
  i16 chosen = 0;
  // The step above selected the last entry, so the number of faces.back() is the one OK must have
  // written.
  QDGetFNum(faces.back().c_str(), &chosen);
  EXPECT_EQ(g.v[kGraphicsFont], chosen);
}

TEST_F(ObjectSettingsTest, EditTextRefusesMoreThan254CharactersAndKeepsTheLastText) {
  ObjectRef r = Make(kObjectText, roads_);
  // Well above the limit of 254, so the alert must come up.
  const std::string tooLong(300, 'x');
  AlertScript script;
  script.Dialog(kTextSettingsDialog).Click(kTextSettingsEditText).Click(kObjectSettingsOK);
  script.Dialog(kEditTextDialog).Type(kEditTextText, tooLong).Click(kEditTextOK);
  script.Dialog(kTextTooLongAlert).Click(kTextTooLongOK);
  EXPECT_EQ(Open(&r), 1);
  // Entry 1 is Edit Text, opened from Text Settings. Its field ends with the old text, so the 300
  // characters were taken out again and not cut to fit.
  EXPECT_EQ(script.dialogs[1].endTexts.at(kEditTextText), "Main Street");
  char text[kObjectTextBufferSize] = "";
  ASSERT_EQ(FSGetObjectText(Obj(r), r.position, text, nullptr), 0);
  EXPECT_STREQ(text, "Main Street");
}

TEST_F(ObjectSettingsTest, EditingATextKeepsItsHeightAndCentre) {
  ViewShellHooks hooks = {};
  hooks.getMapRect = &FourHundredByThreeHundred;
  InstallViewShellHooks(&hooks);
  // Without the map window the text is measured in the current port (an
  // earlier test's window may be gone).
  HWND main = GetMainWindow();
  // Measuring uses the canvas set up below as long as no main window is set.
  SetMainWindow(nullptr);
  GrafPtr saved = nullptr;
  QDGetPort(&saved);
  DrawingCanvas port(16, 16);
  QDSetPort(port.dc());
  // Odd edges: the centre is the middle of their sum, not the sum of halves.
  const WRect rects[] = {MakeWRect(100000000, 50000000, 100001000, 50001000),
                         MakeWRect(100000001, 50000003, 100001003, 50001005)};
  for (const WRect& start : rects) {
    ObjectRef r = Make(kObjectText, roads_);
    WRect set = start;
    // Make gives its objects one fixed rect, so the start is set here, from a copy because start
    // is const. The check after it makes sure that the store took the rect unchanged.
    ASSERT_EQ(ChangeObjectWRect(r.mapID, r.layerID, r.position, &set, 0, 0), 0);
    const WRect old = RectOf(r);
    ASSERT_TRUE(EqualWRects(old, start));
    AlertScript script;
    script.Dialog(kTextSettingsDialog).Click(kTextSettingsEditText).Click(kObjectSettingsOK);
    script.Dialog(kEditTextDialog).Type(kEditTextText, "Main Street and the long harbour road").Click(kEditTextOK);
    ObjectRef now = r;
    EXPECT_EQ(Open(&now), 1);
    WRect rect = RectOf(now);
    EXPECT_EQ(rect.yMin, old.yMin);
    EXPECT_EQ(rect.yMax, old.yMax);
    // For the second rect the edges add up to 200001004, so the centre is 100000502. Halving each
    // edge first would give 50000000 + 50000501 = 100000501, one unit to the left. The sum is made
    // in 64 bits so that it cannot overflow.
    const i64 centre = ((i64)old.xMin + old.xMax) / 2;
    // Compares sums instead of halves, because halving would hide a rect that is a single unit too
    // wide on one side.
    EXPECT_EQ((i64)rect.xMin + rect.xMax, 2 * centre) << "both halves around the old centre";
    EXPECT_GT(rect.xMax - rect.xMin, old.xMax - old.xMin) << "the longer text is wider";
  }
  QDSetPort(saved);
  SetMainWindow(main);
  InstallViewShellHooks(nullptr);
}

}  // namespace

namespace {

TEST_F(ObjectSettingsTest, ANewObjectsColourIsInUseOnlyOnACustomColourLayer) {
  EditSettings().EditMapID = alpha_;
  // Points into the layer table, so the last two checks read through it what OK stored for the
  // layer.
  LayerRecord* layer = EditLayerAt(LayerIDToIndex(roads_));
  layer->colour[0] = 10, layer->colour[1] = 20, layer->colour[2] = 30;
  Rect screen = {10, 10, 30, 40};
  // With this number the layer's own colour bytes are not used: the colour word stays 0 and the
  // choice follows from the number alone.
  layer->defaultGraphics.v[kGraphicsColor] = 5;
  ObjectEdit edit;
  ASSERT_EQ(FillNewObjectEdit(&edit, kObjectRect, screen, 0), 0);
  EXPECT_EQ(edit.colourWord, 0u);
  EXPECT_EQ(ObjectColorChoice(edit), ColorNumToIndex(5));
  // With 17 the same call takes the layer's bytes 10, 20 and 30 into the colour word. The edit is
  // filled a second time, so the 0 of the first call has to be replaced.
  layer->defaultGraphics.v[kGraphicsColor] = 17;
  ASSERT_EQ(FillNewObjectEdit(&edit, kObjectRect, screen, 0), 0);
  EXPECT_EQ(edit.colourWord, EncodeObjectRGB(RGB(10, 20, 30)));
  EXPECT_EQ(ObjectColorChoice(edit), kOtherColorChoice);
  // The object made becomes the layer's pattern for the next one.
  ObjectRef r = {-1, -1, -1};
  AlertScript script;
  script.Dialog(kObjectSettingsDialog).Select(kObjectSettingsLineStyle, 3).Click(kObjectSettingsOK);
  EXPECT_EQ(ObjectSettingsDialog(&r, true, kObjectRect, screen, 0, false), 1);
  EXPECT_EQ(layer->defaultGraphics.v[kGraphicsSize], 3) << "line style 4 is a pen of width 3";
  // The object was made with the custom colour, so the layer keeps 17 while its width changes.
  EXPECT_EQ(layer->defaultGraphics.v[kGraphicsColor], 17);
}

}  // namespace

namespace {

TEST_F(ObjectSettingsTest, TypeControlsReachTheirGraphicsValues) {
  // The steps work one control, index names the graphics value it belongs to, and expected is what
  // OK must write there. List entries count from 0 and these values from 1: dot size entry 3 gives
  // 4, text style entry 1 gives 2 and fill entry 6 gives 7. The symbol command is different, as
  // its offset 7 is stored as 7.
  struct Case {
    u8 type;
    i16 dialog;
    std::function<void(DialogAnswers&)> steps;
    int index;
    i16 expected;
  } cases[] = {
      {kObjectPoint, kPointSettingsDialog,
       [](DialogAnswers& a) { a.Call([](HWND d) { SendMessageA(d, WM_COMMAND, MAKEWPARAM(kCmdSymbolFirst + 7, 0), 0); }); },
       kGraphicsSymbol, 7},
      {kObjectPoint, kPointSettingsDialog, [](DialogAnswers& a) { a.Select(kPointSettingsDotSize, 3); }, kGraphicsSize,
       4},
      {kObjectText, kTextSettingsDialog, [](DialogAnswers& a) { a.Click(kTextSettingsFrame); }, kGraphicsFrame, 1},
      {kObjectText, kTextSettingsDialog, [](DialogAnswers& a) { a.Select(kTextSettingsStyle, 1); }, kGraphicsTextStyle,
       2},
      {kObjectPicture, kPictureSettingsDialog, [](DialogAnswers& a) { a.Click(kPictureSettingsFrame); }, kGraphicsFrame,
       1},
      {kObjectPolygon, kObjectSettingsDialog, [](DialogAnswers& a) { a.Select(kObjectSettingsFill, 6); }, kGraphicsFill,
       7},
  };
  for (const Case& c : cases) {
    // A fresh object for each case, so no value can be left over from the case before.
    ObjectRef r = Make(c.type, roads_);
    AlertScript script;
    // Kept as a reference, so that the case's own steps and the final OK are added to the entry
    // inside the script. With a copy the script would not see them.
    DialogAnswers& steps = script.Dialog(c.dialog);
    c.steps(steps);
    // Added last, because OK closes the dialog and the case's control must have been worked by
    // then.
    steps.Click(kObjectSettingsOK);
    ObjectRef now = r;
    EXPECT_EQ(Open(&now), 1) << c.dialog;
    ObjectGraphics g;
    ASSERT_EQ(FSGetObjectGraphics(Obj(now), now.position, &g), 0);
    EXPECT_EQ(g.v[c.index], c.expected) << c.dialog << " index " << c.index;
  }
}

}  // namespace
