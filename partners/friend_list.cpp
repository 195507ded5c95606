/*
 * Keeps the partner records as one unbroken array in a resizable handle, without a separate
 * counter: the count follows from the handle's size. CreateFriendList has to run before AddFriend,
 * which appends at the end, so the new record's index is CountFriends() - 1. Growing may move the
 * array, so keep an index, not a pointer, across AddFriend.
 */
#include "partners/friend_list.h"

#include <cstring>

#include "partners/library_binding.h"
#include "toolbox/memory/tech_error.h"

namespace {

struct FriendListRec {
  Handle friends;  // FriendRecords
};

FriendListRec gFriends = {nullptr};

}  // namespace

// A reference, so readers see a new or freed handle at once but cannot assign another.
const Handle& FriendList = gFriends.friends;

namespace {

template <typename Match>
i32 FindFriend(Match match) {
  i32 count = CountFriends();
  const FriendRecord* records = count ? (const FriendRecord*)*FriendList : nullptr;
  for (i32 i = 0; i < count; i++) {
    if (match(records[i])) return i;
  }
  return -1;
}

}  // namespace

i32 CreateFriendList() {
  if (gFriends.friends) DisposeHandle(gFriends.friends);
  gFriends.friends = MyNewHandle(0);
  return gFriends.friends ? 0 : memFullErr;
}

void DisposeFriendList() {
  if (gFriends.friends) DisposeHandle(gFriends.friends);
  gFriends.friends = nullptr;
}

// With padding a record takes 824 bytes, so a handle of 1648 bytes holds 2.
i32 CountFriends() { return FriendList ? GetHandleSize(FriendList) / (i32)sizeof(FriendRecord) : 0; }

FriendRecord* GetFriend(i32 index) {
  if (index < 0 || index >= CountFriends()) return nullptr;
  return (FriendRecord*)*FriendList + index;
}

i32 AddFriend() {
  if (!FriendList) {
    ReportTechError("AddFriend()", "MySetHandleSize()", kFailed);
    return kFailed;
  }
  i32 count = CountFriends();
  MySetHandleSize(FriendList, (count + 1) * (i32)sizeof(FriendRecord));
  if (MemError() != 0) {
    ReportTechError("AddFriend()", "MySetHandleSize()", memFullErr);
    return kFailed;
  }
  // Zeroing leaves the strings empty and firstCommandID at 0, which means no menu yet.
  memset(GetFriend(count), 0, sizeof(FriendRecord));
  return 0;
}

i32 FindFriendBySign(const char* signature) {
  return FindFriend([&](const FriendRecord& f) { return strcmp(f.SIGN, signature) == 0; });
}

i32 FindFriendByPSIG(const char* messageClass) {
  return FindFriend([&](const FriendRecord& f) { return strcmp(f.PSIG, messageClass) == 0; });
}

i32 FindFriendBySignAndPSIG(const char* signature, const char* messageClass) {
  return FindFriend(
      [&](const FriendRecord& f) { return strcmp(f.SIGN, signature) == 0 && strcmp(f.PSIG, messageClass) == 0; });
}

i32 FindFriendByFirstCommand(i32 firstCommandID) {
  // Partners without a menu hold 0, so searching for it would find the first of those.
  if (firstCommandID == 0) return -1;
  return FindFriend([&](const FriendRecord& f) { return f.firstCommandID == firstCommandID; });
}

i32 FriendIsRunningByPSIG(const char* messageClass) {
  i32 index = FindFriendByPSIG(messageClass);
  // The index is tested first because GetFriend(-1) gives null.
  return index >= 0 && IACAppIsRunning(GetFriend(index)->SIGN) ? 1 : 0;
}
