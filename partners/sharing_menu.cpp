/*
 * Shows the partners' commands in the Sharing menu and sends a chosen entry to its partner,
 * starting the partner's program if need be. BuildSharingSubmenu gives a partner a block of
 * command ids and fills its submenu and the key table from text lines. DoFriendMenuItem works back
 * from a command id to the block, the partner and the entry number, so an id must stay block plus
 * entry index. The given blocks and the key table last for the run, and ClearCommandKeys resets
 * both together.
 */
#include "partners/sharing_menu.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "partners/friend_list.h"
#include "partners/greetings.h"
#include "partners/library_binding.h"
#include "partners/message_text.h"
#include "resources/message_numbers.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/collation.h"
#include "toolbox/text/resource_strings.h"

namespace {

HMENU gSharingMenu = nullptr;
FriendCommandKey gKeys[kMaxCommandKeys];
i32 gKeyCount = 0;

// The submenu of each block given this run, so a rebuild finds its own
// submenu by the block the partner holds, never by a title another
// partner may share.
HMENU gBlockMenus[(kLastPartnerCommand + 1 - kFirstPartnerCommand) / kPartnerCommandBlock];
i32 gBlocksGiven = 0;

// Gives -1 for 0, for an id inside a block and for a block not yet given. With three blocks given,
// 10200 is slot 2, while 10250 and 10300 give -1.
i32 BlockSlot(i32 firstCommandID) {
  i32 slot = (firstCommandID - kFirstPartnerCommand) / kPartnerCommandBlock;
  bool aligned = (firstCommandID - kFirstPartnerCommand) % kPartnerCommandBlock == 0;
  return firstCommandID >= kFirstPartnerCommand && aligned && slot < gBlocksGiven ? slot : -1;
}

// The position of the submenu in the Sharing menu, or -1.
i32 FindSubmenuPosition(HMENU sharing, HMENU submenu) {
  i32 count = GetMenuItemCount(sharing);
  for (i32 i = 0; i < count; i++) {
    if (GetSubMenu(sharing, i) == submenu) return i;
  }
  return -1;
}

// Where a new title goes: before the first item (from position 2) whose
// text sorts after it; -1 for the end.
i32 InsertPositionFor(HMENU sharing, const char* title) {
  i32 count = GetMenuItemCount(sharing);
  // The comparison is by bytes, so capitals sort before small letters. With &Alpha and &Delta
  // present, &Beta stops at &Delta and takes its position.
  for (i32 i = 2; i < count; i++) {
    char text[49] = "";
    GetMenuStringA(sharing, (UINT)i, text, sizeof text, MF_BYPOSITION);
    if (strcmp(text, title) > 0) return i;
  }
  return -1;
}

// Gives a partner's submenu the title of its present NAME, moved to where
// that title sorts; the submenu and its ids stay.
void PlaceSubmenu(HMENU sharing, HMENU submenu, const char* title) {
  i32 at = FindSubmenuPosition(sharing, submenu);
  if (at < 0) return;
  char text[49] = "";
  GetMenuStringA(sharing, (UINT)at, text, sizeof text, MF_BYPOSITION);
  if (strcmp(text, title) == 0) return;
  // RemoveMenu only detaches the submenu, where DeleteMenu would destroy it. It comes out before
  // the search so that its old title cannot affect the new position.
  RemoveMenu(sharing, (UINT)at, MF_BYPOSITION);
  i32 to = InsertPositionFor(sharing, title);
  InsertMenuA(sharing, to < 0 ? (UINT)-1 : (UINT)to, MF_BYPOSITION | MF_POPUP | MF_STRING, (UINT_PTR)submenu, title);
}

void RedrawMenuBar() {
  HWND main = GetMainWindow();
  if (main && GetMenu(main)) DrawMenuBar(main);
}

void EmptyMenu(HMENU menu) {
  while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
}

// One entry line: the text, and its command key (0 for none); 1 for a separator.
i32 ParseEntryLine(const char* line, char* text, i16* key) {
  *key = 0;
  snprintf(text, kMaxEntryLine + 1, "%s", line);
  if (text[0] == '(' || text[0] == '-') return 1;
  size_t n = strlen(text);
  // Open/O becomes the text Open with key O; /O alone is too short and stays as text.
  if (n > 2 && text[n - 2] == '/') {
    *key = (i16)(u8)text[n - 1];
    text[n - 2] = 0;
  }
  return 0;
}

char MenuKeyOf(i32 c) { return (char)toupper((u8)c); }

}  // namespace

HMENU GetSharingMenu() {
  if (gSharingMenu) return gSharingMenu;
  HWND main = GetMainWindow();
  HMENU bar = main ? GetMenu(main) : nullptr;
  return bar ? GetSubMenu(bar, kSharingMenuPosition) : nullptr;
}

void SetSharingMenu(HMENU menu) { gSharingMenu = menu; }

i32 BuildSharingSubmenu(const char* name, const char* lines, i32* firstCommandID, const char* sign, const char* psig) {
  // The keys of the old entries go first, even if the build then fails; otherwise they would stay
  // beside those of the new lines.
  DropCommandKeys(sign, psig);
  HMENU sharing = GetSharingMenu();
  char title[64];
  snprintf(title, sizeof title, "&%s", name);
  i32 slot = BlockSlot(*firstCommandID);
  HMENU submenu = slot >= 0 ? gBlockMenus[slot] : nullptr;
  // A submenu that is not in the present Sharing menu is replaced by a new one, which keeps the
  // same block of ids.
  if (submenu && sharing && FindSubmenuPosition(sharing, submenu) < 0) submenu = nullptr;
  if (submenu) {
    EmptyMenu(submenu);
    PlaceSubmenu(sharing, submenu, title);
  } else {
    // Only a new submenu is held to the limit, since a rebuild adds no item. A count of 50 still
    // passes, 51 does not.
    if (sharing && GetMenuItemCount(sharing) > kMaxSharingItems) {
      char alert[kResourceStringSize + 1];
      StopAlert(GetMessageString(kMsgTooManySharingMenus, alert));
      return kFailed;
    }
    if (slot < 0) {
      if (gBlocksGiven >= (i32)(sizeof gBlockMenus / sizeof gBlockMenus[0])) return kFailed;
      slot = gBlocksGiven++;
      *firstCommandID = kFirstPartnerCommand + slot * kPartnerCommandBlock;
    }
    submenu = CreatePopupMenu();
    gBlockMenus[slot] = submenu;
    if (sharing) {
      i32 at = InsertPositionFor(sharing, title);
      InsertMenuA(sharing, at < 0 ? (UINT)-1 : (UINT)at, MF_BYPOSITION | MF_POPUP | MF_STRING, (UINT_PTR)submenu,
                  title);
    }
  }
  // Entries past the block's 100 ids would take the next partner's ids.
  const char* p = lines ? lines : "";
  for (i32 i = 0; *p && i < kPartnerCommandBlock;) {
    char line[kMaxEntryLine + 1];
    size_t n = 0;
    while (*p && *p != '\r' && *p != '\n') {
      // Characters past 99 are read but dropped, so the rest of a long line does not become an
      // entry of its own.
      if (n < kMaxEntryLine) line[n++] = *p;
      p++;
    }
    line[n] = 0;
    while (*p == '\r' || *p == '\n') p++;
    char text[kMaxEntryLine + 1];
    i16 key = 0;
    i32 id = *firstCommandID + i;
    if (ParseEntryLine(line, text, &key)) {
      // A separator uses up an id too, which keeps the ids in step with the partner's lines.
      AppendMenuA(submenu, MF_SEPARATOR, (UINT_PTR)id, nullptr);
    } else {
      if (key) AddCommandKey(key, id, sign, psig);
      AppendMenuA(submenu, MF_STRING, (UINT_PTR)id, text);
    }
    i++;
  }
  RedrawMenuBar();
  return 0;
}

void RetitleSharingSubmenu(i32 firstCommandID, const char* name) {
  i32 slot = BlockSlot(firstCommandID);
  HMENU sharing = GetSharingMenu();
  if (slot < 0 || !sharing || !gBlockMenus[slot]) return;
  char title[64];
  snprintf(title, sizeof title, "&%s", name);
  PlaceSubmenu(sharing, gBlockMenus[slot], title);
  RedrawMenuBar();
}

void AddCommandKey(i16 key, i32 commandID, const char* sign, const char* psig) {
  if (gKeyCount >= kMaxCommandKeys) return;
  FriendCommandKey& entry = gKeys[gKeyCount++];
  entry.key = key;
  entry.commandID = commandID;
  snprintf(entry.SIGN, sizeof entry.SIGN, "%s", sign);
  snprintf(entry.PSIG, sizeof entry.PSIG, "%s", psig);
}

// Closes the gaps in place, so a pointer from GetCommandKey may show another entry afterwards.
void DropCommandKeys(const char* sign, const char* psig) {
  i32 kept = 0;
  for (i32 i = 0; i < gKeyCount; i++) {
    if (strcmp(gKeys[i].SIGN, sign) == 0 && strcmp(gKeys[i].PSIG, psig) == 0) continue;
    gKeys[kept++] = gKeys[i];
  }
  gKeyCount = kept;
}

i32 CountCommandKeys() { return gKeyCount; }

const FriendCommandKey* GetCommandKey(i32 index) { return index >= 0 && index < gKeyCount ? &gKeys[index] : nullptr; }

// With no blocks given, BlockSlot refuses every earlier id, and the next build starts again at the
// first block.
void ClearCommandKeys() {
  gKeyCount = 0;
  gBlocksGiven = 0;
  memset(gBlockMenus, 0, sizeof gBlockMenus);
}

i32 CommandForKey(i32 virtualKey) {
  // The first pass takes only running partners, the second the others too. If Alpha is stopped and
  // Beta runs, both with key G, Beta wins though Alpha sorts first. Between equal names the key
  // added earlier stays.
  for (i32 pass = 0; pass < 2; pass++) {
    i32 best = -1;
    const FriendRecord* bestPartner = nullptr;
    for (i32 i = 0; i < gKeyCount; i++) {
      if (MenuKeyOf(gKeys[i].key) != MenuKeyOf(virtualKey)) continue;
      // The key belongs to the partner of both its SIGN and its PSIG.
      const FriendRecord* partner = GetFriend(FindFriendBySignAndPSIG(gKeys[i].SIGN, gKeys[i].PSIG));
      if (!partner) continue;
      if (pass == 0 && !IACAppIsRunning(partner->SIGN)) continue;
      if (!bestPartner || CompareCollated(partner->NAME, bestPartner->NAME, -1, 0) < 0) {
        best = i;
        bestPartner = partner;
      }
    }
    if (best >= 0) return gKeys[best].commandID;
  }
  return -1;
}

i32 DoFriendMenuItem(i32 commandID) {
  // 10203 gives block 10200 and item 4, as the item sent counts from 1.
  i32 block = commandID / kPartnerCommandBlock * kPartnerCommandBlock;
  char item[16];
  snprintf(item, sizeof item, "%hd", (short)(commandID % kPartnerCommandBlock + 1));
  char text[31] = "";
  i32 slot = BlockSlot(block);
  if (slot >= 0 && gBlockMenus[slot])
    GetMenuStringA(gBlockMenus[slot], (UINT)commandID, text, sizeof text, MF_BYCOMMAND);
  i32 index = FindFriendByFirstCommand(block);
  if (index < 0) {
    char alert[kResourceStringSize + 1];
    StopAlert(GetMessageString(kMsgSharedMenuOwnerMissing, alert));
    return kFailed;
  }
  // A copy, so the strings in params do not depend on the friend table while a repeated send takes
  // in other messages.
  FriendRecord partner = *GetFriend(index);
  if (IACAppIsRunning(partner.SIGN)) {
    // Every message carries ReplyXTRA; without this the choice would go out with the XTRA of an
    // earlier request.
    SetReplyXTRA("");
    IACParam params[] = {{"YRPS", kIACTextKind, partner.PSIG},
                         {"ITEM", kIACTextKind, item},
                         {"TEXT", kIACTextKind, text},
                         {"", 0, nullptr}};
    return SendIACMessage("MHIT", params, partner.SIGN, 1, kVeldranSignature, kVeldranMessageClass);
  }
  char format[kResourceStringSize + 1], message[kResourceStringSize + 64];
  GetIndString(format, kDialogTextList, kPartnerStartingText);
  snprintf(message, sizeof message, format, partner.NAME);
  ShowInMessageBar(message);
  i32 result = LaunchPartnerApp(partner);
  if (result == 0) {
    FriendRecord* live = GetFriend(index);
    if (live) live->pendingChoice = (i16)commandID;
    return 0;
  }
  ShowInMessageBar("");
  // Result 1 also ends the attempt, but without the not-found alert.
  if (result != 1) {
    GetIndString(format, kDialogTextList, kPartnerNotFoundText);
    snprintf(message, sizeof message, format, partner.NAME);
    StopAlert(message);
  }
  return result;
}

void ClearPendingChoices() {
  for (i32 i = 0; i < CountFriends(); i++) GetFriend(i)->pendingChoice = 0;
}
