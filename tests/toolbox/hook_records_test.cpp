// A hook record declared through its member list is walked member by
// member, with the defaults the record names, and emptied again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolbox/glue/hook_records.h"

namespace {

// The list is written once and expanded both in the struct and in the registration, so a member
// added here reaches both. The two parameters let each expansion decide what a plain and a
// defaulted member turn into.
#define SAMPLE_HOOK_MEMBERS(CALL_UP, DEFAULTED)  \
  CALL_UP(i32, first, (i32 a, i32 b))            \
  DEFAULTED(void, second, (), "does nothing")    \
  CALL_UP(const char*, third, (const char* text))

struct SampleHooks {
  SAMPLE_HOOK_MEMBERS(HOOK_MEMBER, HOOK_MEMBER_DEFAULTED)
};
SampleHooks gSample = {};

}  // namespace

// The last argument is the statement that empties the record; ResetHookRecords relies on it.
HOOK_RECORD_ENTRY(SampleHooks, SAMPLE_HOOK_MEMBERS, gSample, gSample = SampleHooks{})

namespace {

i32 Add(i32 a, i32 b) { return a + b; }
void Nothing() {}

struct Seen {
  std::string member;
  const void* held;
  std::string defaultText;
};

std::vector<Seen> WalkSample() {
  std::vector<Seen> seen;
  WalkHookSlots(
      [](const HookSlotView& v, void* data) {
        // The walk also visits records registered elsewhere in the program, so only the sample is
        // kept. A missing default text is null and is stored as "", since a std::string must not
        // be built from null.
        if (std::string(v.record) == "SampleHooks")
          ((std::vector<Seen>*)data)->push_back(Seen{v.member, v.held, v.defaultText ? v.defaultText : ""});
      },
      &seen);
  return seen;
}

TEST(HookRecords, TheWalkSeesEveryMemberInOrderWithTheDefaultTheRecordNames) {
  // The record is a global, so hooks set by an earlier test are removed first.
  gSample = SampleHooks{};
  gSample.first = Add;
  gSample.second = Nothing;
  std::vector<Seen> seen = WalkSample();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].member, "first");
  // HookHeld gives a function the same untyped form as the walk reports, which lets the two be
  // compared.
  EXPECT_EQ(seen[0].held, HookHeld(&Add));
  EXPECT_EQ(seen[0].defaultText, "");
  EXPECT_EQ(seen[1].member, "second");
  EXPECT_EQ(seen[1].held, HookHeld(&Nothing));
  EXPECT_EQ(seen[1].defaultText, "does nothing");
  EXPECT_EQ(seen[2].member, "third");
  EXPECT_EQ(seen[2].held, nullptr);
  EXPECT_EQ(seen[2].defaultText, "");
  EXPECT_EQ(gSample.first(2, 3), 5);
}

TEST(HookRecords, ResetEmptiesEveryRegisteredRecord) {
  // Two members are filled first so that the nulls found afterwards come from the reset.
  gSample.first = Add;
  gSample.second = Nothing;
  ResetHookRecords();
  for (const Seen& s : WalkSample()) EXPECT_EQ(s.held, nullptr) << s.member;
}

}  // namespace
