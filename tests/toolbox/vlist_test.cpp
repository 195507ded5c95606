/*
 * Checks the scrolling list control and the list dialog built on it. The arithmetic tests work on
 * a bare VListRec without windows; the VListWindow tests send real messages to a list in a parent
 * window and read back the record, the notices and the drawn rows. The ListDialog tests queue
 * scripted keys and clicks in an AlertScript before calling ListDialog, whose callbacks log what
 * they receive. Those logs and gEndOnItem are globals, so a test resets the ones it relies on
 * before the dialog runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/alert_script.h"
#include "toolbox/dialogs/dialog_help.h"
#include "toolbox/dialogs/dialog_runner.h"
#include "toolbox/dialogs/list_dialog.h"
#include "toolbox/dialogs/vlist.h"
#include "dialog_test_templates.h"

namespace {

// Fills in just the counts and positions; all other fields, window handles included, stay zero.
// scrollMax is the highest valid first row, or 0 when all rows fit.
VListRec ListOf(i32 rows, i32 visible, i32 selected, i32 first) {
  VListRec list = {};
  list.rowHeight = kVListRowHeight;
  list.rowCount = rows;
  list.visibleRows = visible;
  list.selectedRow = selected;
  list.firstRow = first;
  list.scrollPos = first;
  list.scrollMax = rows - visible > 0 ? rows - visible : 0;
  return list;
}

TEST(VListArithmetic, ScrollBarIsCappedAndTheThumbReachesTheLastRows) {
  // The largest first row is 99990, well beyond the bar's cap of 32000, so positions are scaled.
  // Thumb 16000 gives 16000 * 99990 / 32000 = 49995, and thumb 1 gives 3.12, cut to 3.
  const i32 max = 100000 - 10;
  EXPECT_EQ(VLScrollBarValue(max, max), kVListScrollCap);
  EXPECT_EQ(VLPositionFromThumb(kVListScrollCap, max), max) << "the bottom of the thumb shows the last rows";
  EXPECT_EQ(VLPositionFromThumb(16000, max), max / 2);
  EXPECT_EQ(VLScrollBarValue(49995, max), 16000);
  EXPECT_EQ(VLPositionFromThumb(1, max), 3) << "cut toward zero";
  EXPECT_EQ(VLScrollBarValue(500, 32000), 500) << "up to the cap the bar is the position";
  EXPECT_EQ(VLPositionFromThumb(500, 32000), 500);
  // Scaling multiplies before it divides: 2000000000 * 32000 does not fit in 32 bits, so the
  // product needs a wider type.
  const i32 huge = 2000000000;
  EXPECT_EQ(VLPositionFromThumb(kVListScrollCap, huge), huge) << "no overflow in 32 bits";
  EXPECT_EQ(VLScrollBarValue(huge, huge), kVListScrollCap);
}

TEST(VListArithmetic, NavigationKeys) {
  struct Case {
    i32 rows, visible, selected;
    UINT key;
    i32 target;
  };
  // Page keys move by the number of visible rows and stop at the ends: 95 + 10 is held to 99, and
  // 5 - 10 to 0. A key that does not navigate gives -1, which callers must tell apart from a row.
  const Case cases[] = {
      {100, 10, 95, VK_NEXT, 99},  {100, 10, 50, VK_NEXT, 60}, {100, 10, 0, VK_PRIOR, 0}, {100, 10, 5, VK_PRIOR, 0},
      {100, 10, 50, VK_PRIOR, 40}, {100, 10, 50, VK_HOME, 0},  {100, 10, 50, VK_END, 99}, {100, 10, 0, VK_UP, 0},
      {100, 10, 99, VK_DOWN, 99},  {100, 10, 7, VK_DOWN, 8},   {100, 10, 7, 'A', -1},     {3, 10, 1, VK_NEXT, 2},
  };
  for (const Case& c : cases) {
    VListRec list = ListOf(c.rows, c.visible, c.selected, 0);
    EXPECT_EQ(VLKeyTarget(&list, c.key), c.target) << c.selected << " key " << c.key;
  }
}

TEST(VListArithmetic, AutoScrollAndScrollLimits) {
  struct Case {
    i32 rows, visible, selected, first, expected;
  };
  // A selection outside the view is placed half a view down: row 10 gives 10 - 5 = 5. Row 98 would
  // give 93 but is held to 100 - 10 = 90, and row 2 would give -3 but is held to 0.
  const Case cases[] = {
      {100, 10, 5, 0, 0},    // visible: unchanged
      {100, 10, 9, 0, 0},    // the last visible row
      {100, 10, 10, 0, 5},   // just below: centred
      {100, 10, 98, 0, 90},  // at most rows - visible
      {100, 10, 2, 50, 0},   // at least 0
      {5, 10, 4, 0, 0},
  };
  for (const Case& c : cases) {
    VListRec list = ListOf(c.rows, c.visible, c.selected, c.first);
    EXPECT_EQ(VLAutoScrollFirst(&list), c.expected) << c.selected;
  }
  // Positive amounts scroll towards the first row. From first row 3 at most 3 rows remain above,
  // and 90 - 3 = 87 below.
  VListRec list = ListOf(100, 10, 0, 3);
  EXPECT_EQ(VLLimitScroll(&list, 5), 3) << "not above the first row";
  EXPECT_EQ(VLLimitScroll(&list, -200), -87) << "not past the last row";
  VListRec short_ = ListOf(4, 10, 0, 0);
  EXPECT_EQ(VLLimitScroll(&short_, -1), 0);
}

TEST(VListArithmetic, DeletingRows) {
  // Deleting from 20 rows leaves 19, so the last row is 18 and the highest first row is 19 - 10 =
  // 9; both the selection and the view have to move back by one.
  VListRec list = ListOf(20, 10, 19, 10);
  VLDeleteRowState(&list);
  EXPECT_EQ(list.rowCount, 19);
  EXPECT_EQ(list.selectedRow, 18) << "the selection follows the last row";
  EXPECT_EQ(list.firstRow, 9) << "the view keeps full";
  EXPECT_EQ(list.scrollMax, 9);
  VListRec middle = ListOf(20, 10, 3, 0);
  VLDeleteRowState(&middle);
  EXPECT_EQ(middle.selectedRow, 3);
  EXPECT_EQ(middle.firstRow, 0);
  VListRec one = ListOf(1, 10, 0, 0);
  VLDeleteRowState(&one);
  EXPECT_EQ(one.selectedRow, -1);
  VLDeleteRowState(&one);
  EXPECT_EQ(one.rowCount, 0) << "an empty list stays empty";
}

// A parent that records the list's notices, and a row drawer that records rows.
std::vector<std::string> gNotices;
// Holds row numbers in the order they were drawn, so a test can see which rows a scroll repainted
// as well as where it ended.
std::vector<i32> gDrawn;

// Logs a command as "id/code", so "7/1" is notice 1 from control 7. Characters that the list
// passes up are logged too, which shows their order relative to the notice.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) gNotices.push_back(std::to_string(LOWORD(wParam)) + "/" + std::to_string(HIWORD(wParam)));
  if (message == WM_CHAR) gNotices.push_back(std::string("char ") + (char)wParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

void RecordRow(HWND, const Rect*, i32 row) { gDrawn.push_back(row); }

class VListWindow : public ::testing::Test {
 protected:
  // The toolbox classes must be registered before a list window can be created. The parent class
  // stays registered after the first test, so a later RegisterClassA fails harmlessly and its
  // result is not looked at. Clearing the logs last drops whatever creating the parent produced.
  void SetUp() override {
    RegisterToolboxClasses();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VListTestParent";
    RegisterClassA(&wc);
    parent_ = CreateWindowA("VListTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 400, nullptr, nullptr,
                            wc.hInstance, nullptr);
    gNotices.clear();
    gDrawn.clear();
  }
  // Destroying the parent also destroys its child windows, the lists among them.
  void TearDown() override { DestroyWindow(parent_); }
  HWND MakeItem(int id, int height) {
    return CreateWindowA(kVListClassName, "", WS_CHILD | WS_VISIBLE, 10, 10, 150, height, parent_, (HMENU)(INT_PTR)id,
                         GetModuleHandleA(nullptr), nullptr);
  }
  HWND parent_ = nullptr;
};

// An 80-pixel item has 78 pixels inside its one-pixel borders. That holds four whole 18-pixel
// rows, so the window shrinks to 4 * 18 + 2 = 74.
TEST_F(VListWindow, ItemListsFitWholeRowsNewListsCountAPartialOne) {
  MakeItem(7, 80);
  VListRec item;
  VLNew(parent_, 7, nullptr, 100, RecordRow, &item);
  EXPECT_EQ(item.visibleRows, 4);
  RECT r;
  GetWindowRect(item.list, &r);
  EXPECT_EQ(r.bottom - r.top, 74);
  EXPECT_EQ(item.selectedRow, 0);
  EXPECT_EQ(gDrawn, (std::vector<i32>{0, 1, 2, 3}));
  EXPECT_EQ((VListRec*)GetWindowLongPtrA(parent_, GWLP_USERDATA), &item);

  VListRec made;
  // Rect runs top, left, bottom, right, so this box is 80 pixels high as well. Item number 0 makes
  // VLNew create the list from the box, and here the partly visible fifth row is counted.
  Rect box = {10, 200, 90, 350};
  VLNew(parent_, 0, &box, 0, RecordRow, &made);
  EXPECT_EQ(made.visibleRows, 5);
  EXPECT_EQ(made.selectedRow, -1) << "no rows: nothing selected";
  EXPECT_FALSE(IsWindowEnabled(made.scrollBar));
  VLDispose(&made);
  EXPECT_EQ(GetWindowLongPtrA(made.list, GWLP_USERDATA), 0);
}

TEST_F(VListWindow, KeysMoveTheSelectionScrollAndNotifyTheParent) {
  MakeItem(7, 18 * 10 + 2);
  VListRec list;
  VLNew(parent_, 7, nullptr, 100, RecordRow, &list);
  ASSERT_EQ(list.visibleRows, 10);
  // Page down moves the selection from 0 to 10, one row below the view, so the view is centred at
  // 10 - 5 = 5.
  SendMessageA(list.list, WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(list.selectedRow, 10);
  EXPECT_EQ(list.firstRow, 5) << "autoscrolled around the selection";
  SendMessageA(list.list, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(list.selectedRow, 99);
  EXPECT_EQ(list.firstRow, 90);
  EXPECT_EQ(GetScrollPos(list.scrollBar, SB_CTL), 90);
  SendMessageA(list.list, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(list.selectedRow, 99);
  EXPECT_EQ(gNotices, (std::vector<std::string>{"7/1", "7/1", "7/1"})) << "a notice also when nothing moved";

  gNotices.clear();
  // The character reaches the parent before the selection notice does, which lets the parent act
  // on the key first.
  SendMessageA(list.list, WM_CHAR, 'q', 0);
  EXPECT_EQ(gNotices, (std::vector<std::string>{"char q", "7/1"}));

  VLSetSelect(100, &list);
  EXPECT_EQ(list.selectedRow, 99) << "out of range: ignored";
  VLSetSelect(-1, &list);
  EXPECT_EQ(list.selectedRow, -1);
  gNotices.clear();
  SendMessageA(list.list, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(list.selectedRow, -1) << "keys do nothing without a selection";
  EXPECT_TRUE(gNotices.empty());
}

TEST_F(VListWindow, LongListsScrollThroughTheCappedBar) {
  MakeItem(7, 18 * 5 + 2);
  VListRec list;
  VLNew(parent_, 7, nullptr, 100000, RecordRow, &list);
  int low = 0, high = 0;
  GetScrollRange(list.scrollBar, SB_CTL, &low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, kVListScrollCap);
  gDrawn.clear();
  // The thumb position travels in the 16-bit high word of wParam, which is why the bar has to be
  // capped. The capped value stands for the last full view, starting at 100000 - 5.
  SendMessageA(list.list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, kVListScrollCap), (LPARAM)list.scrollBar);
  EXPECT_EQ(list.firstRow, 100000 - 5);
  EXPECT_EQ(gDrawn, (std::vector<i32>{99995, 99996, 99997, 99998, 99999}));
  SendMessageA(list.list, WM_VSCROLL, SB_LINEDOWN, (LPARAM)list.scrollBar);
  EXPECT_EQ(list.firstRow, 99995) << "not past the end";
  gDrawn.clear();
  // A page scroll moves one row less than the view, 99995 - 4 = 99991. Row 99995 stays on screen
  // as the bottom row, so four rows need drawing.
  SendMessageA(list.list, WM_VSCROLL, SB_PAGEUP, (LPARAM)list.scrollBar);
  EXPECT_EQ(list.firstRow, 99991);
  EXPECT_EQ(gDrawn, (std::vector<i32>{99991, 99992, 99993, 99994})) << "only the uncovered rows";
  EXPECT_EQ(GetFocus(), list.list) << "scrolling focuses the list";

  // Three rows fit in the five visible ones, so the bar is disabled. Three more make six rows,
  // hence scrollMax 1 and a live bar again.
  VLResetRows(&list, 3);
  EXPECT_EQ(list.firstRow, 0);
  EXPECT_EQ(list.selectedRow, 0);
  EXPECT_FALSE(IsWindowEnabled(list.scrollBar));
  VLAddRow(0, &list);
  VLAddRow(0, &list);
  VLAddRow(0, &list);
  EXPECT_EQ(list.scrollMax, 1);
  EXPECT_TRUE(IsWindowEnabled(list.scrollBar));
}

TEST_F(VListWindow, ClickSelectsTheRowUnderTheMouse) {
  MakeItem(7, 18 * 5 + 2);
  VListRec list;
  VLNew(parent_, 7, nullptr, 3, RecordRow, &list);
  // The y value skips the one-pixel border and two rows: (42 - 1) / 18 gives row 2. The second
  // click falls on row 4 of a three-row list and clears the selection.
  SendMessageA(list.list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 1 + 18 * 2 + 5));
  EXPECT_EQ(list.selectedRow, 2);
  EXPECT_EQ(gNotices, (std::vector<std::string>{"7/1"})) << "the parent did not take the click";
  SendMessageA(list.list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 1 + 18 * 4 + 5));
  EXPECT_EQ(list.selectedRow, -1) << "below the last row";
}

// The list dialog, with rows of names.
const std::vector<std::string> kNames = {"Alpha", "Beta", "Madrid", "Main", "Manor", "Zulu"};

// Writes up to 256 bytes including the terminator, so a caller's text buffer must be at least that
// large.
void NameText(HWND, i32 row, char* text) { snprintf(text, 256, "%s", kNames[(size_t)row].c_str()); }
void DrawName(HWND, const Rect*, i32) {}

std::vector<std::string> gHits;
// The item on which RecordHit ends the dialog. 99 matches none of the scripted items, so the
// dialog then has to end some other way.
i32 gEndOnItem = 1;

// A nonzero return ends the dialog. The row is read through resultRow and is -1 when no row is
// selected.
i32 RecordHit(HWND, VListRec* list, i16 item, i32* resultRow, i32 doubleClick) {
  gHits.push_back(std::to_string(item) + (doubleClick ? " double" : "") + " row " + std::to_string(*resultRow));
  return item == gEndOnItem ? 1 : 0;
}

// The names list with the recording hit; a case changes what it looks at.
ListDialogSetup NamesList(i16* out, ListHitProc hit = RecordHit) {
  ListDialogSetup setup;
  setup.templateNumber = kListTemplate;
  setup.listItem = kListTemplateList;
  setup.rowCount = (i32)kNames.size();
  setup.rowText = NameText;
  setup.drawRow = DrawName;
  setup.hit = hit;
  setup.outItem = out;
  return setup;
}

std::vector<i32> gSelections;
void NoteSelection(HWND dialog) {
  VListRec* list = (VListRec*)GetWindowLongPtrA(dialog, GWLP_USERDATA);
  // -99 marks a dialog without a list record, since -1 already means that nothing is selected.
  gSelections.push_back(list ? list->selectedRow : -99);
}

TEST(ListDialog, TypeAheadFindsTheFirstRowAtOrAfterTheTypedText) {
  AlertScript script;
  gSelections.clear();
  gHits.clear();
  gEndOnItem = 1;
  // "ma" stops at Madrid, row 2, and "man" passes Madrid and Main to reach Manor, row 4. The sleep
  // outlasts the double-click time, so 'z' starts a new text instead of making "manz".
  script.Dialog(kListTemplate)
      .Char('m')
      .Char('a')
      .Call(NoteSelection)
      .Char('n')
      .Call(NoteSelection)
      .Call([](HWND) { Sleep(GetDoubleClickTime() + 100); })
      .Char('z')
      .Call(NoteSelection)
      .Char('1')  // "z1": every row sorts before it, so the last row
      .Call(NoteSelection)
      .Click(kListTemplateOK);
  i16 out = 0;
  i32 row = ListDialog(NamesList(&out));
  EXPECT_EQ(gSelections, (std::vector<i32>{2, 4, 5, 5}));
  EXPECT_EQ(out, 1);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(CurrentDialogID(), 0);
}

TEST(ListDialog, TypedTextHoldsTenCharacters) {
  AlertScript script;
  gEndOnItem = 1;
  DialogAnswers& answers = script.Dialog(kListTemplate);
  // Typed text is kept between dialogs, so this pause lets anything typed in an earlier test
  // expire. Of the eleven letters that follow, the last is dropped.
  answers.Call([](HWND) { Sleep(GetDoubleClickTime() + 100); });
  for (char c : std::string("abcdefghijk")) answers.Char(c);
  answers.Click(kListTemplateOK);
  i16 out = 0;
  ListDialog(NamesList(&out));
  EXPECT_STREQ(GetTypeAheadText(), "abcdefghij");
}

TEST(ListDialog, EscEndsWithItemThreeUnlessTheHitTakesItemTwo) {
  AlertScript script;
  gHits.clear();
  gEndOnItem = 99;
  script.Dialog(kListTemplate).Key(VK_ESCAPE);
  i16 out = 0;
  ListDialog(NamesList(&out));
  EXPECT_EQ(out, 3);
  EXPECT_EQ(gHits, (std::vector<std::string>{"2 row 0"})) << "the hit sees item 2, never the Delete button's click";

  // When the hit returns nonzero for item 2 the dialog ends with 2; when it returned 0 above, the
  // dialog ended with 3.
  gEndOnItem = 2;
  script.Dialog(kListTemplate).Key(VK_ESCAPE);
  ListDialog(NamesList(&out));
  EXPECT_EQ(out, 2);
  gEndOnItem = 1;
}

void DoubleClickRow(HWND dialog, int y) {
  HWND list = GetDlgItem(dialog, kListTemplateList);
  SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, y));
}

TEST(ListDialog, DoubleClickOnARowReachesTheHitAndOkFollowsTheSelection) {
  AlertScript script;
  gHits.clear();
  gEndOnItem = 99;
  // Static because lambdas without captures must reach it, and cleared because it outlives a
  // single run of the test.
  static std::vector<i32> okEnabled;
  okEnabled.clear();
  // The first y, 23, lies in row 1. The second, 111, gives (111 - 1) / 18 = 6, one past the last
  // of six rows, so the selection becomes -1 and OK is disabled until row 3 is selected.
  script.Dialog(kListTemplate)
      .Call([](HWND dialog) { okEnabled.push_back(IsWindowEnabled(GetDlgItem(dialog, kListTemplateOK))); })
      .Call([](HWND dialog) { DoubleClickRow(dialog, 1 + 18 * 1 + 4); })
      .Call([](HWND dialog) { DoubleClickRow(dialog, 1 + 18 * 5 + 20); })  // below the last row
      .Call([](HWND dialog) { okEnabled.push_back(IsWindowEnabled(GetDlgItem(dialog, kListTemplateOK))); })
      .Select(kListTemplateList, 3)
      .Call([](HWND dialog) { okEnabled.push_back(IsWindowEnabled(GetDlgItem(dialog, kListTemplateOK))); })
      .End(3);
  i16 out = 0;
  i32 row = ListDialog(NamesList(&out));
  ASSERT_GE(gHits.size(), 3u);
  EXPECT_EQ(gHits[0], "4 double row 1");
  EXPECT_EQ(gHits[1], "4 row -1") << "below the rows: no double click";
  EXPECT_EQ(gHits.back(), "4 row 3") << "the list's selection notice";
  EXPECT_EQ(okEnabled, (std::vector<i32>{1, 0, 1}));
  EXPECT_EQ(row, 3);
  EXPECT_EQ(out, 3);
}

// Each callback counts its calls in the data its dialog window carries.
struct ListCalls {
  i32 init, rowText, hook, drawRow, hit;
  // Null until the inner dialog has run; afterwards either a marker for success or (void*)1 for
  // failure.
  void* nestedData;  // what an inner list dialog's hit saw
};
// The data pointer belongs to the dialog window, so nested dialogs that share these callbacks
// still count separately.
ListCalls* CallsOf(HWND dialog) { return (ListCalls*)GetListDialogData(dialog); }
void CountInit(HWND dialog, VListRec*) { CallsOf(dialog)->init++; }
void CountRowText(HWND dialog, i32 row, char* text) {
  CallsOf(dialog)->rowText++;
  NameText(dialog, row, text);
}
i32 CountHook(HWND dialog, const EventRecord*, i16*) {
  CallsOf(dialog)->hook++;
  return 0;
}
void CountDraw(HWND dialog, const Rect*, i32) { CallsOf(dialog)->drawRow++; }
// Declared ahead because CountHit opens a dialog with this setup, and the setup in turn names
// CountHit.
ListDialogSetup CountingList(i16* out, ListCalls* calls);
i32 CountHit(HWND dialog, VListRec*, i16 item, i32*, i32) {
  ListCalls* calls = CallsOf(dialog);
  calls->hit++;
  // The first hit on the list opens the inner dialog. A non-null nestedData stops this from
  // repeating, and the inner record is given one at the start to prevent endless nesting.
  if (item == kListTemplateList && calls->nestedData == nullptr) {
    ListCalls inner = {};
    inner.nestedData = &inner;  // the inner hit opens nothing further
    ListDialogState saved;
    // Both dialogs use the same list dialog state, so the outer one's is saved before the inner
    // call and put back before the outer dialog carries on.
    SaveListDialogState(&saved);
    ListDialog(CountingList(nullptr, &inner));
    RestoreListDialogState(&saved);
    // Success needs the outer window to still return its own data and the inner callbacks to have
    // counted into theirs. The stored address is merely a marker: inner ends with this block, and
    // the test compares the pointer without following it.
    calls->nestedData = CallsOf(dialog) == calls && inner.init == 1 && inner.hit > 0 ? (void*)&inner : (void*)1;
  }
  return item == 1 ? 1 : 0;
}
// The names list with every callback counting into calls.
ListDialogSetup CountingList(i16* out, ListCalls* calls) {
  ListDialogSetup setup;
  setup.templateNumber = kListTemplate;
  setup.listItem = kListTemplateList;
  setup.rowCount = (i32)kNames.size();
  setup.init = CountInit;
  setup.rowText = CountRowText;
  setup.hook = CountHook;
  setup.drawRow = CountDraw;
  setup.hit = CountHit;
  setup.outItem = out;
  setup.data = calls;
  return setup;
}

TEST(ListDialog, EveryCallbackReachesItsOwnDialogsData) {
  AlertScript script;
  script.Dialog(kListTemplate)
      .Call([](HWND) { Sleep(GetDoubleClickTime() + 100); })  // a fresh type-ahead
      .Char('m')
      .Select(kListTemplateList, 2)
      .Click(kListTemplateOK);
  // Scripts are used in the order they are queued. The first drives the outer dialog and this one
  // the inner dialog, which opens while the outer script is still selecting its row.
  script.Dialog(kListTemplate).Select(kListTemplateList, 1).Click(kListTemplateOK);
  ListCalls calls = {};
  i16 out = 0;
  i32 row = ListDialog(CountingList(&out, &calls));
  EXPECT_EQ(calls.init, 1);
  EXPECT_GT(calls.rowText, 0) << "type-ahead reads the rows";
  EXPECT_GT(calls.hook, 0);
  EXPECT_GT(calls.drawRow, 0);
  EXPECT_GE(calls.hit, 2);
  EXPECT_NE(calls.nestedData, nullptr) << "the inner list dialog ran";
  EXPECT_NE(calls.nestedData, (void*)1) << "the inner dialog saw its own data, and the outer kept its own";
  EXPECT_EQ(out, 1);
  EXPECT_EQ(row, 2);
}

TEST(ListDialog, DialogsWithoutDataAndOtherWindowsCarryNone) {
  AlertScript script;
  // Starts non-null, so finding null afterwards proves that the scripted step ran and that the
  // dialog carried no data.
  static void* seen = (void*)1;
  script.Dialog(kListTemplate).Call([](HWND dialog) { seen = GetListDialogData(dialog); }).Click(kListTemplateOK);
  gEndOnItem = 1;
  i16 out = 0;
  ListDialogSetup keepingOK = NamesList(&out);
  keepingOK.keepOK = 1;
  ListDialog(keepingOK);
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(GetListDialogData(GetDesktopWindow()), nullptr);
  EXPECT_EQ(GetListDialogData(nullptr), nullptr);
}

std::vector<std::string> gHelp;
// For HELP_KEY the data is a pointer to a keyword; for other commands it is logged as a number.
i32 HelpViewerStub(HWND, const char*, UINT command, ULONG_PTR data) {
  gHelp.push_back(command == HELP_KEY ? (const char*)data : std::to_string(data));
  return 1;
}

TEST(ListDialog, HelpButtonOpensTheListsContext) {
  AlertScript script;
  gHits.clear();
  gHelp.clear();
  HelpViewer previous = InstallHelpViewer(HelpViewerStub);
  script.Dialog(kListTemplate).Click(kListTemplateHelp).Click(kListTemplateOK);
  gEndOnItem = 1;
  i16 out = 0;
  ListDialog(NamesList(&out));
  // The earlier viewer is put back before the checks, so a failed expectation cannot leave the
  // stub installed for later tests.
  InstallHelpViewer(previous);
  EXPECT_EQ(gHelp, (std::vector<std::string>{"9120"}));
  for (const std::string& hit : gHits) EXPECT_NE(hit.substr(0, 2), "5 ") << "Help never reaches the hit";
}

}  // namespace

namespace {

// Keeps the left edge and cuts the highlight to 30 pixels, so column 10 falls inside it and column
// 60 outside.
void NarrowHighlight(HWND, Rect* row, i32) { row->right = (i16)(row->left + 30); }

TEST_F(VListWindow, SelectedRowIsHighlightedWithinTheHooksRect) {
  MakeItem(7, 18 * 5 + 2);
  VListRec list;
  VLNew(parent_, 7, nullptr, 10, RecordRow, &list);
  list.highlight = NarrowHighlight;
  VLSetSelect(2, &list);
  HDC dc = GetDC(list.list);
  COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  // Skips the border and two rows, then goes half a row down: 1 + 36 + 9 = 46. No messages are
  // pumped before the pixels are read, so VLSetSelect itself must have drawn the change.
  const int rowMiddle = 1 + 18 * 2 + 9;
  EXPECT_EQ(GetPixel(dc, 10, rowMiddle), highlight) << "inside the narrowed highlight";
  EXPECT_EQ(GetPixel(dc, 60, rowMiddle), RGB(255, 255, 255)) << "beyond it the row stays white";
  EXPECT_EQ(GetPixel(dc, 10, 1 + 18 * 1 + 9), RGB(255, 255, 255)) << "another row";
  VLSetSelect(3, &list);
  EXPECT_EQ(GetPixel(dc, 10, rowMiddle), RGB(255, 255, 255)) << "the old highlight is taken off";
  EXPECT_EQ(GetPixel(dc, 10, rowMiddle + 18), highlight);
  ReleaseDC(list.list, dc);
}

}  // namespace

namespace {

// A hit on Delete runs a second list dialog, bracketed as its callers must.
std::vector<std::string> gNested;

i32 InnerHit(HWND, VListRec*, i16 item, i32*, i32) { return item == 1 ? 1 : 0; }

// Returning 0 after the inner dialog keeps the outer one open, so the script can go on to test its
// keys. On OK the row is read from the list record, which shows whether the outer list survived.
i32 OuterHit(HWND dialog, VListRec* list, i16 item, i32* resultRow, i32) {
  if (item == 2) {
    ListDialogState saved;
    SaveListDialogState(&saved);
    i16 innerOut = 0;
    ListDialogSetup three = NamesList(&innerOut, InnerHit);
    three.rowCount = 3;
    i32 innerRow = ListDialog(three);
    RestoreListDialogState(&saved);
    gNested.push_back("inner row " + std::to_string(innerRow) + " out " + std::to_string(innerOut));
    return 0;
  }
  if (item == 1) {
    gNested.push_back("outer row " + std::to_string(list->selectedRow));
    return 1;
  }
  return 0;
}

TEST(ListDialog, NestedListDialogsKeepTheOuterState) {
  AlertScript script;
  gNested.clear();
  // The outer script selects row 4, and Delete opens the inner dialog, which uses the second
  // script and ends on row 2. Down must then move the outer selection from 4 to 5.
  script.Dialog(kListTemplate)
      .Select(kListTemplateList, 4)
      .Click(kListTemplateDelete)
      .Key(VK_DOWN)
      .Click(kListTemplateOK);
  script.Dialog(kListTemplate).Select(kListTemplateList, 2).Click(kListTemplateOK);
  i16 out = 0;
  i32 row = ListDialog(NamesList(&out, OuterHit));
  EXPECT_EQ(gNested, (std::vector<std::string>{"inner row 2 out 1", "outer row 5"}))
      << "after the inner dialog the outer list still moves with its keys";
  EXPECT_EQ(row, 5);
  EXPECT_EQ(out, 1);
}

TEST(ListDialog, NavigationKeysOnAButtonDriveTheList) {
  AlertScript script;
  static i32 selectedAfter = -9;
  gEndOnItem = 1;
  // The focus is put on Cancel, so End has to be passed on to the list; with six names it selects
  // row 5.
  script.Dialog(kListTemplate)
      .Call([](HWND dialog) { SetFocus(GetDlgItem(dialog, kListTemplateCancel)); })
      .Key(VK_END)
      .Call([](HWND dialog) {
        VListRec* list = (VListRec*)GetWindowLongPtrA(dialog, GWLP_USERDATA);
        selectedAfter = list->selectedRow;
      })
      .Click(kListTemplateOK);
  i16 out = 0;
  ListDialog(NamesList(&out));
  EXPECT_EQ(selectedAfter, 5);
}

TEST_F(VListWindow, ResizeCountsWholeRowsAndKeepsTheViewFull) {
  MakeItem(7, 18 * 10 + 2);
  VListRec list;
  VLNew(parent_, 7, nullptr, 20, RecordRow, &list);
  SendMessageA(list.list, WM_KEYDOWN, VK_END, 0);
  ASSERT_EQ(list.firstRow, 10);
  // Point holds the vertical value first. The height is 285 - 10 = 275, enough for 15 whole rows
  // with a few pixels over, and the highest first row falls from 10 to 20 - 15 = 5.
  VLResize(&list, Point{10, 10}, Point{(i16)(10 + 18 * 15 + 5), 160});
  EXPECT_EQ(list.visibleRows, 15);
  EXPECT_EQ(list.firstRow, 5) << "lowered so the view does not pass the last row";
  EXPECT_EQ(list.scrollMax, 5);
  RECT r;
  GetClientRect(list.list, &r);
  EXPECT_EQ(r.bottom, 18 * 15 + 5);
  EXPECT_EQ(r.right, 150);
}

}  // namespace
