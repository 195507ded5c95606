#include <gtest/gtest.h>

#include <cstring>

#include "exchange/intersections/address_ranges.h"
#include "exchange/intersections/intersections_dialog.h"

namespace {

AttributeRecord Sides(i32 sal, i32 eal, i32 sar, i32 ear) {
  AttributeRecord r = {};
  r.values[kAttrSAL] = sal;
  r.values[kAttrEAL] = eal;
  r.values[kAttrSAR] = sar;
  r.values[kAttrEAR] = ear;
  r.values[kAttrTLID] = 12345678;  // other attributes do not count
  r.values[kAttrCFCC] = 0x413131;
  r.values[kAttrZCL] = 94110;
  r.values[kAttrZCR] = 94112;
  return r;
}

TEST(AddressRange, LowAndHighFromBothSides) {
  struct Case {
    i32 sal, eal, sar, ear;
    i32 has, low, high;
  } cases[] = {
      {101, 199, 100, 198, 1, 100, 199},  // both sides
      {199, 101, 0, 0, 1, 101, 199},      // left side descending, no right
      {0, 0, 2, 98, 1, 2, 98},            // an empty left side
      {198, 100, 199, 101, 1, 100, 199},  // both sides descending
      {0, 0, 0, 0, 0, 0, 0},              // no addresses
      {101, 0, 0, 0, 0, 0, 0},            // a side without its end is not valid
  };
  for (const Case& c : cases) {
    AddressRange r = {0, 0, 7};
    EXPECT_EQ(AddressRangeOf(Sides(c.sal, c.eal, c.sar, c.ear), &r), c.has) << c.sal << " " << c.sar;
    if (!c.has) continue;
    EXPECT_EQ(r.low, c.low) << c.sal << " " << c.sar;
    EXPECT_EQ(r.high, c.high) << c.sal << " " << c.sar;
  }
}

TEST(AddressRange, RowTextsPutTheDashesInOneColumn) {
  char text[64], lead[32];
  AddressRowText(2, 98, text, sizeof text);
  EXPECT_STREQ(text, "2   -   98");
  AddressRowText(10001, 10099, text, sizeof text);
  EXPECT_STREQ(text, "10001   -   10099");
  AddressRowLead(101, lead, sizeof lead);
  EXPECT_STREQ(lead, "101  -");
  // The dash of the row text sits at the end of its lead: the lead's width
  // back from one column puts every dash there.
  AddressRowText(101, 199, text, sizeof text);
  EXPECT_EQ(std::strncmp(text, lead, std::strlen(lead) - 1), 0);
  EXPECT_EQ(text[std::strlen(lead)], '-');
}

}  // namespace
