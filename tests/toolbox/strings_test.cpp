/*
 * Checks the string loaders, the in-place style conversions between counted and zero-terminated
 * text, and the number conversions. The loader tests read known entries from the program's string
 * resources, so the two texts below must match those resources exactly. Items reached through a
 * list and index, and messages reached by number, are compared with the same expected text. The
 * remaining tests need no resources and concentrate on limits: 255 characters, the 32-bit range
 * and a 99-character scan.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resources/message_numbers.h"
#include "toolbox/text/counted_strings.h"
#include "toolbox/text/resource_strings.h"

namespace {

const char kOutOfMemoryText[] =
    "Not enough memory to complete this operation.  You may want to quit other running programs.";
const char kReportFormat[] = "Sorry.  A technical error occurred:\n\n%s returned %ld in %s.";

TEST(ResourceStrings, ItemOfAListIsStringListPlusIndex) {
  char text[kResourceStringSize];
  GetIndString(text, 1000, 3);
  EXPECT_EQ(std::string(text), kReportFormat);
  // List 25000 with index 153 means string 25153, just as 1000 and 3 above mean 1003. The quiet
  // loader also returns the length of the text, without its terminator.
  EXPECT_EQ(GetIndStringQuiet(text, 25000, 153), (i32)std::strlen(kOutOfMemoryText));
  EXPECT_EQ(std::string(text), kOutOfMemoryText);
  // The sum is taken in 16 bits: -32768 + -31765 wraps to 1003.
  EXPECT_GT(GetIndStringQuiet(text, -32768, -31765), 0);
  EXPECT_EQ(std::string(text), kReportFormat);
}

TEST(ResourceStrings, MissingStringLoadsAsEmptyAndStaysInTheBuffer) {
  char text[kResourceStringSize + 8];
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(GetIndStringQuiet(text, 25000, 7777), 0);
  EXPECT_EQ(text[0], 0);
  std::memset(text, 'x', sizeof text);
  GetIndString(text, 1000, 3);
  // The last eight bytes lie past the size a loader may fill, so they must still hold the 'x'
  // written above.
  for (size_t i = kResourceStringSize; i < sizeof text; i++) EXPECT_EQ(text[i], 'x') << i;
  GetIndString(text, 1000, 999);
  EXPECT_EQ(text[0], 0);
}

TEST(ResourceStrings, StaticMessageBuffersAreOnePerLoader) {
  char* first = GetMessageString(kOutOfMemoryMessage, nullptr);
  EXPECT_EQ(std::string(first), kOutOfMemoryText);
  // A missing message still clears the loader's buffer. The pointer from the earlier call
  // therefore now shows empty text, and a caller that needs the old text must copy it first.
  char* again = GetMessageString(7777, nullptr);
  EXPECT_EQ(again, first) << "the same loader reuses its buffer";
  EXPECT_EQ(first[0], 0);

  first = GetMessageString(kOutOfMemoryMessage, nullptr);
  char* second = GetMessageStringSecondBuffer(7777, nullptr);
  char* third = GetMessageStringThirdBuffer(kOutOfMemoryMessage, nullptr);
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  EXPECT_EQ(std::string(first), kOutOfMemoryText);
  EXPECT_EQ(second[0], 0);
  EXPECT_EQ(std::string(third), kOutOfMemoryText);

  char own[kResourceStringSize];
  EXPECT_EQ(GetMessageString(kOutOfMemoryMessage, own), own);
  EXPECT_EQ(std::string(own), kOutOfMemoryText);
}

TEST(CountedStrings, RoundTripBetweenStr255AndText) {
  char buffer[256] = "MAPS";
  StringPtr p = CtoPstr(buffer);
  EXPECT_EQ(p[0], 4);
  EXPECT_EQ(std::memcmp(p + 1, "MAPS", 4), 0);
  EXPECT_EQ(std::string(PtoCstr(p)), "MAPS");

  Str255 empty = {0};
  EXPECT_EQ(std::string(PtoCstr(empty)), "");
}

TEST(CountedStrings, LongTextIsCutTo255) {
  char buffer[301];
  for (int i = 0; i < 300; i++) buffer[i] = (char)('a' + i % 26);
  buffer[300] = 0;
  // Copied before the conversion, so the comparisons below do not depend on what CtoPstr does to
  // buffer.
  std::string original(buffer);
  StringPtr p = CtoPstr(buffer);
  // The length is held in one byte, so 255 is the most a counted string can state; the other 45 of
  // the 300 characters are dropped.
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(std::string((char*)p + 1, 255), original.substr(0, 255));
  EXPECT_EQ(std::string(PtoCstr(p)), original.substr(0, 255));
}

TEST(NumberText, NumToStringWritesSignedDecimal) {
  struct Case {
    i32 value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"}, {-12, "-12"}, {1234567, "1234567"}, {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}};
  for (const Case& c : cases) {
    char text[kNumberTextSize];
    NumToString(c.value, text);
    EXPECT_EQ(std::string(text), c.text);
  }
}

TEST(NumberText, StringToNumReadsLeadingNumber) {
  struct Case {
    const char* text;
    i32 value;
  };
  const Case cases[] = {
      {"  -12abc", -12},
      {"abc", 0},
      {"", 0},
      {"+7", 7},
      {"\t42 17", 42},
      {"-", 0},
      {"99999999999", INT32_MAX},
      {"-99999999999", INT32_MIN},
      {"-2147483648", INT32_MIN},
  };
  for (const Case& c : cases) {
    // No case expects 12345, so a call that failed to store its result would show up.
    i32 stored = 12345;
    EXPECT_EQ(StringToNum(c.text, &stored), c.value) << c.text;
    EXPECT_EQ(stored, c.value) << c.text;
  }
}

TEST(NumberText, StringToNumReadsNoMoreThan99Characters) {
  std::string text(97, ' ');
  text += "123";  // the digits run past the 99th character
  // The 97 blanks count towards the limit, which leaves room for '1' and '2' as characters 98 and
  // 99.
  EXPECT_EQ(StringToNum(text.c_str(), nullptr), 12);
  std::string blanks(120, ' ');
  blanks += "5";
  EXPECT_EQ(StringToNum(blanks.c_str(), nullptr), 0);
}

}  // namespace
