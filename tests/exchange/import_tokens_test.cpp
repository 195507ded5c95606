/*
 * Checks how the import reader splits a text into tokens and what numbers it makes of them. Read
 * puts a text into a file and starts reader_ on it; a test then calls GetImportToken once for each
 * token it wants, and every call leaves its results in reader_, where the next call replaces them.
 * The last test calls the decimal conversion directly, without a file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/import/import_tokens.h"
#include "support/alert_script.h"
#include "support/store_fixture.h"

namespace {

class ImportTokens : public StoreFileTest {
 protected:
  void Read(const std::string& text) {
    Open(std::vector<uint8_t>(text.begin(), text.end()), 4096);
    BeginImportReader(&reader_, file(), 0);
  }
  ImportReader reader_;
};

struct TokenCase {
  i32 kind;
  const char* text;
  i32 value;  // reader_.tokenLong
  i64 micro;  // reader_.tokenMicro, for numbers
  i32 line;   // reader_.lineCount + 1 after the token
};

TEST_F(ImportTokens, KindsValuesAndLinesOfEveryTokenForm) {
  // The literal is split after \xB0 because a hex escape takes in all hex digits that follow it,
  // and the 30 of the minutes would become part of it.
  Read(
      "{ } END end\r\n12.5S -12\xB0"
      "30' 1.5e2 1.5E2\n\"str ing\" 'ABCD'\r RED r255g0b0 INVIS 122.5 W "
      "-122.400000 0.0000015 -0.0000005");
  // A direction letter joined to its number gives the sign, so 12.5S is -12500000; after a blank,
  // W is a constant of its own and 122.5 stays positive. Only a small e starts an exponent: 1.5e2
  // gives 150000000 millionths but 1.5E2 gives 1520000, and tokenLong is 1 for both.
  const TokenCase cases[] = {
      {kTokenOpen, "{", 0, 0, 1},
      {kTokenClose, "}", 0, 0, 1},
      {kTokenClose, "END", 0, 0, 1},
      {kTokenClose, "END", 0, 0, 1},
      {kTokenNumber, nullptr, -12, -12500000, 2},
      {kTokenNumber, nullptr, -12, -12500000, 2},
      {kTokenNumber, nullptr, 1, 150000000, 2},
      {kTokenNumber, nullptr, 1, 1520000, 2},
      {kTokenString, "str ing", 0, 0, 3},
      {kTokenSignature, "ABCD", 0, 0, 3},
      {kTokenNumber, "RED", 15, 15000000, 4},
      {kTokenNumber, "R255G0B0", 0, 0, 4},
      {kTokenNumber, "INVIS", 15, 15000000, 4},
      {kTokenNumber, nullptr, 122, 122500000, 4},
      {kTokenNumber, "W", 3, 3000000, 4},
      {kTokenNumber, nullptr, -122, -122400000, 4},
      {kTokenNumber, nullptr, 0, 1, 4},   // 1.5 millionths rounds down
      {kTokenNumber, nullptr, 0, -1, 4},  // and so does -0.5
      {kTokenEOF, nullptr, 0, 0, 4},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.text ? c.text : std::to_string(c.micro));
    i32 kind = GetImportToken(&reader_, 0);
    ASSERT_EQ(kind, c.kind);
    if (c.text) EXPECT_STREQ(reader_.tokenText, c.text);
    if (kind == kTokenNumber) {
      // A zero in a row that has a text means "not compared", so for R255G0B0 only the kind, the
      // text and the line are checked.
      if (c.text == nullptr || c.value) EXPECT_EQ(reader_.tokenLong, c.value);
      if (c.micro) EXPECT_EQ(reader_.tokenMicro, c.micro);
    }
    EXPECT_EQ(reader_.lineCount + 1, c.line);
  }
}

TEST_F(ImportTokens, SignOrPointAloneIsNoNumber) {
  for (const char* text : {"- ", ". ", "+ "}) {
    Read(text);
    EXPECT_EQ(GetImportToken(&reader_, 0), kTokenError) << text;
  }
}

TEST_F(ImportTokens, StringLimitsAndSignatureLengths) {
  AlertScript script;
  // 998 characters is the longest string accepted; one more makes the token an error.
  Read("\"" + std::string(998, 'a') + "\"");
  EXPECT_EQ(GetImportToken(&reader_, 0), kTokenString);
  EXPECT_EQ(strlen(reader_.tokenText), 998u);
  Read("\"" + std::string(999, 'a') + "\"");
  EXPECT_EQ(GetImportToken(&reader_, 0), kTokenError);
  Read("'ABC'");
  EXPECT_EQ(GetImportToken(&reader_, 0), kTokenError);
  Read("'ABCDE'");
  EXPECT_EQ(GetImportToken(&reader_, 0), kTokenError);
  Read("BOGUS");
  EXPECT_EQ(GetImportToken(&reader_, 0), kTokenError);
  // Boxes and message bar are joined, so the checks hold wherever a message was shown.
  std::string all;
  for (const ShownAlert& a : script.boxes) all += a.text + "|";
  for (const std::string& t : script.barTexts) all += t + "|";
  EXPECT_NE(all.find("String too long."), std::string::npos);
  EXPECT_NE(all.find("Signature too short."), std::string::npos);
  EXPECT_NE(all.find("Signature too long."), std::string::npos);
  EXPECT_NE(all.find("Unrecognized constant in file: BOGUS."), std::string::npos);
}

TEST_F(ImportTokens, CommaSeparatesOnlyWhenAsked) {
  Read("1,2");
  EXPECT_EQ(GetImportToken(&reader_, 1), kTokenNumber);
  EXPECT_EQ(reader_.tokenLong, 1);
  EXPECT_EQ(GetImportToken(&reader_, 1), kTokenNumber);
  EXPECT_EQ(reader_.tokenLong, 2);
  // With the flag at 0 the comma does not count as a separator: 1 is still read, and the next
  // token fails at the comma.
  Read("1,2");
  EXPECT_EQ(GetImportToken(&reader_, 0), kTokenNumber);
  EXPECT_EQ(GetImportToken(&reader_, 0), kTokenError);
}

TEST_F(ImportTokens, LargeNumbersStayNumbersWithTheirMillionthsPinned) {
  // A digitization scale of 1:10,000,000 as an exported record writes it.
  Read("10000000 -2000000000.5");
  ASSERT_EQ(GetImportToken(&reader_, 0), kTokenNumber);
  EXPECT_EQ(reader_.tokenLong, 10000000);
  // Ten million would be 10^13 millionths; tokenMicro stops at 2^40, about 1.1 * 10^12, while
  // tokenLong keeps the whole number.
  EXPECT_EQ(reader_.tokenMicro, (i64)1 << 40);
  ASSERT_EQ(GetImportToken(&reader_, 0), kTokenNumber);
  EXPECT_EQ(reader_.tokenMicro, -((i64)1 << 40));
}

// Rounding goes toward minus infinity, not toward zero: 0.0000009 gives 0 but -0.0000009 gives -1.
TEST(ImportDecimal, ExactMillionthsRoundedDown) {
  struct {
    const char* text;
    i64 micro;
  } cases[] = {{"-122.400000", -122400000}, {"-122.4", -122400000},
               {"37.8", 37800000},          {"0.0000009", 0},
               {"-0.0000009", -1},          {"1e-6", 1},
               {"-1.0000001", -1000001},    {"180", 180000000}};
  for (auto& c : cases) {
    i64 micro = 0;
    ASSERT_EQ(DecimalTextToMicro(c.text, 0, &micro), 0) << c.text;
    EXPECT_EQ(micro, c.micro) << c.text;
  }
  // Only the result code counts here; micro has no start value and is not read after a failure.
  i64 micro;
  EXPECT_NE(DecimalTextToMicro("1e999", 0, &micro), 0);
  EXPECT_NE(DecimalTextToMicro("-", 0, &micro), 0);
}

}  // namespace
