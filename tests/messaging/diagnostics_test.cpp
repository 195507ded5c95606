// The diagnostic boxes, the utility exports and the menu-command wake-up.
#include "box_watcher.h"
#include "messaging_fixture.h"

using Diagnostics = MessagingTest;

namespace {

std::string Line(const std::string& text, int index) {
  size_t at = 0;
  for (int i = 0; i < index && at != std::string::npos; ++i) {
    at = text.find("\r\n", at);
    if (at != std::string::npos) at += 2;
  }
  if (at == std::string::npos) return "<none>";
  return text.substr(at, text.find("\r\n", at) - at);
}

}  // namespace

TEST_F(Diagnostics, EventsBoxListsTheSlotsAndSaysWhenNoHiddenWindowExists) {
  // A hidden window left over from another test would suppress the first of the two boxes expected
  // below.
  EXPECT_EQ(FindWindowA("OSKE_32", nullptr), nullptr) << "a hidden window was left behind";
  EXPECT_EQ(Oske().DisplayOSKEEvents(), IDOK);
  std::vector<std::string> boxes = TakeAnsweredBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "DLL ERROR|OSKE_32 class and title are gone");
  std::string text = boxes[1].substr(boxes[1].find('|') + 1);
  EXPECT_EQ(boxes[1].substr(0, boxes[1].find('|')), "Archived events");
  EXPECT_EQ(Line(text, 0), "gInMyRoutines = 0");
  EXPECT_EQ(Line(text, 1), "__ ToSIG___MSSG____________");
  for (int slot = 0; slot < 20; ++slot) EXPECT_EQ(Line(text, 2 + slot), ": ") << slot;

  ASSERT_EQ(Register("TDA1"), 0);
  const std::string message = MakeTestMessage("TDA1", 1, 80);
  ASSERT_EQ(Oske().Send("TDA1", message.c_str(), 0, "TEST", 0), 0);
  EXPECT_EQ(Oske().DisplayOSKEEvents(), IDOK);
  boxes = TakeAnsweredBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  text = boxes[0].substr(boxes[0].find('|') + 1);
  // The listing keeps the first 36 of the 80 characters and adds dots.
  EXPECT_EQ(Line(text, 2), ": TDA1 : " + message.substr(0, 36) + "...");
  EXPECT_EQ(Line(text, 3), ": ");
}

TEST_F(Diagnostics, AppsBoxListsTheRegistrationsAfterPruning) {
  PartnerProcess partner;
  ASSERT_TRUE(partner.started());
  ASSERT_EQ(partner.Call("reg PDB1"), "0");
  ASSERT_EQ(partner.Call("destroy"), "ok");
  ASSERT_EQ(Register("TDB1"), 0);
  EXPECT_EQ(Oske().DisplayApps(), IDOK);
  std::vector<std::string> boxes = TakeAnsweredBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].substr(0, boxes[0].find('|')), "Registered 32 Bit Apps");
  std::string text = boxes[0].substr(boxes[0].find('|') + 1);
  EXPECT_EQ(Line(text, 0), "gInMyRoutines = 0");
  EXPECT_EQ(Line(text, 2), "i : signature : window : &window : timer ID : OSKE32 w : wakeupMessage : WORD : LONG");
  // The partner's record (the first) was pruned before the listing.
  EXPECT_EQ(Line(text, 4), "0 : ");
  std::string first = Line(text, 5);
  // Handles are listed as signed 32-bit numbers, so the expected text goes through the same LONG
  // cast.
  std::string head = "1 : TDB1 : " + std::to_string((long)(LONG)(intptr_t)window_.handle()) + " : ";
  EXPECT_EQ(first.substr(0, head.size()), head) << first;
  std::string tail = " : 1 : " + std::to_string((long)(LONG)(intptr_t)FindWindowA("OSKE_32", nullptr)) + " : " +
                     std::to_string(kTestWakeup) + " : 0 : 0";
  // The &window column lies between head and tail. Its value is not known to the test, so the tail
  // is searched for rather than compared at a fixed place.
  EXPECT_NE(first.find(tail), std::string::npos) << first;
  for (int i = 2; i < 8; ++i) EXPECT_EQ(Line(text, 4 + i), std::to_string(i) + " : ");
}

TEST_F(Diagnostics, UtilityExportsWaitAndSetCursors) {
  DWORD start = GetTickCount();
  Oske().WaitMilliseconds(0);
  EXPECT_LT(GetTickCount() - start, 50u);
  LONG end = Oske().WaitMilliseconds(150);
  // The result is a tick count taken at the end of the wait, not a duration, which is why start is
  // subtracted.
  EXPECT_GE((DWORD)end - start, 150u);
  Oske().SetWatchCursor();
  // InitCursor returns the cursor that was set until then, so getting the wait cursor here proves
  // that SetWatchCursor took effect.
  EXPECT_EQ((HCURSOR)(intptr_t)Oske().InitCursor(), LoadCursorA(nullptr, IDC_WAIT));
}

TEST_F(Diagnostics, MenuCommandWakeUpChoosesTheItemUnderTheRegisteredTitle) {
  // Position 0 is never looked at, so its same-named menu is passed over.
  HMENU bar = CreateMenu();
  HMENU decoy = CreatePopupMenu(), file = CreatePopupMenu(), tools = CreatePopupMenu(), inner = CreatePopupMenu();
  AppendMenuA(decoy, MF_STRING, 401, "Decoy");
  AppendMenuA(decoy, MF_STRING, 402, "Decoy 2");
  AppendMenuA(file, MF_STRING, 101, "Open");
  AppendMenuA(tools, MF_STRING, 501, "First");
  AppendMenuA(tools, MF_STRING, 502, "Second");
  AppendMenuA(inner, MF_STRING, 601, "Inner first");
  AppendMenuA(inner, MF_STRING, 602, "Inner second");
  AppendMenuA(tools, MF_POPUP, (UINT_PTR)inner, "More");
  // The bar reads "Tools", "&File", "T&ools" from position 0. The title registered below is
  // "&Tools", so it matches the last one only if ampersands are ignored.
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)decoy, "Tools");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)file, "&File");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)tools, "T&ools");
  ASSERT_TRUE(SetMenu(window_.handle(), bar));

  // This registration does not go through Register, so the signature is added to the fixture's
  // list by hand.
  signatures_.push_back("TDM1");
  EXPECT_EQ(Oske().ExpressRegistration("TDM1", window_.handle(), 0, nullptr, "&Tools", 1, 0), 0);
  ASSERT_EQ(Register("TDS1"), 0);
  // Empties the recorded commands, so that those taken after the send come from that send.
  window_.TakeCommands();
  ASSERT_EQ(Oske().Send("TDM1", MakeTestMessage("TDS1", 1, 30).c_str(), 0, "TEST", 0), 0);
  PumpMessagesFor(50);
  // WORD 1 with LONG 0 means position 1 of the menu itself, counted from 0: "Second", command 502.
  EXPECT_EQ(window_.TakeCommands(), std::vector<int>{502});

  // With LONG the item lies in the submenu at position WORD.
  EXPECT_EQ(Oske().ExpressRegistration("TDM1", window_.handle(), 0, nullptr, "Tools", 2, 1), 0);
  ASSERT_EQ(Oske().Send("TDM1", MakeTestMessage("TDS1", 2, 30).c_str(), 0, "TEST", 0), 0);
  PumpMessagesFor(50);
  // Registering TDM1 again replaced its numbers: WORD 2 leads to "More" and LONG 1 to the second
  // item inside it, command 602.
  EXPECT_EQ(window_.TakeCommands(), std::vector<int>{602});
  // The bar is detached first, because DestroyMenu frees it with its submenus while the window
  // lives on.
  SetMenu(window_.handle(), nullptr);
  DestroyMenu(bar);
}
