// The bytes an import leaves in a layer file's .OBJ and .SUM, against
// records built here field by field from the record layout (offsets, widths,
// big-endian numbers, packed graphics and vertex forms) and the values the
// import text gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "import_fixture.h"
#include "store/edits/edit_hooks.h"
#include "store/tables/current_user.h"
#include "toolbox/text/date_text.h"

namespace {

// Big-endian fields appended in the record's order.
struct Fields {
  std::vector<uint8_t> b;
  Fields& be32(u32 v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back((uint8_t)(v >> s));
    return *this;
  }
  Fields& be16(u32 v) {
    b.push_back((uint8_t)(v >> 8));
    b.push_back((uint8_t)v);
    return *this;
  }
  Fields& byte(u32 v) {
    b.push_back((uint8_t)v);
    return *this;
  }
  // The text in a field of width bytes, zero-padded.
  Fields& text(const std::string& s, size_t width) {
    for (size_t i = 0; i < width; ++i) b.push_back(i < s.size() ? (uint8_t)s[i] : 0);
    return *this;
  }
  Fields& bytes(const std::vector<uint8_t>& more) {
    b.insert(b.end(), more.begin(), more.end());
    return *this;
  }
};

// World coordinates of the text's degrees: millionths from 180 W and 90 S.
u32 X(double lon) { return (u32)(180000000 + (long long)(lon * 1e6 + (lon < 0 ? -0.5 : 0.5))); }
u32 Y(double lat) { return (u32)(90000000 + (long long)(lat * 1e6 + (lat < 0 ? -0.5 : 0.5))); }

struct Head {
  std::string key1, key3;
  u32 time;
  u8 type;
  u32 id0, id1;
  u32 rect[4];  // x min, y min, x max, y max (an ALIAS: the target ID twice)
  u32 scale;
  std::string cfcc;
  u32 place, colour;
  u8 aliases;
  std::string prefix, name;
};

// A whole record: the fixed head, the name field and the type part, its
// length field counting the bytes after it.
std::vector<uint8_t> Record(const Head& h, const std::vector<uint8_t>& typePart) {
  Fields body;
  body.text(h.key1, 4).text(CurrentUser.header.code, 4).text(h.key3, 5).be32(h.time).be32(3).byte(h.type);
  body.be32(h.id0).be32(h.id1);
  for (u32 v : h.rect) body.be32(v);
  body.be32(h.scale).text(h.cfcc, 4).be32(h.place).be32(h.colour).byte(h.aliases);
  body.byte((u32)h.prefix.size()).text(h.prefix, h.prefix.size()).byte((u32)h.name.size()).text(h.name, h.name.size());
  body.bytes(typePart);
  Fields all;
  all.be32((u32)body.b.size()).bytes(body.b);
  return all.b;
}

std::vector<uint8_t> Summary(u32 position, const u32 rect[4], u32 id0, u32 id1, const std::string& name) {
  Fields s;
  s.be32(position);
  for (int i = 0; i < 4; ++i) s.be32(rect[i]);
  s.be32(id0).be32(id1).text(name.substr(0, 4), 4);
  return s.b;
}

std::string Hex(const std::vector<uint8_t>& v, size_t from, size_t n) {
  std::string s;
  char h[4];
  for (size_t i = from; i < from + n && i < v.size(); ++i) {
    snprintf(h, sizeof h, "%02X ", v[i]);
    s += h;
  }
  return s;
}

// One of each kind the import stores, on one layer of one map; the
// polyline's vertices carry attributes, the polygon's two parts none.
const char kText[] =
    "\"OWNR\" \"KEY2\" \"00000\" \"03/15/97\" 2\r\n"
    "\"\" \"Station 4\" 0 \"Roads\" \"Harbor\" POINT \"33B2C8A1000A0001\" 0 \"X00\" 0 ONLY 0\r\n"
    "BLUE 1 LANDMARK -122.400000 37.800000\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"03/15/97\" 2\r\n"
    "\"\" \"Main St\" 0 \"Roads\" \"Harbor\" POLYLINE \"33B2C8A1000A0002\" 1000000 \"A41\" 0 ONLY 0\r\n"
    "BLACK 1 TWOPOINT WHITE { { FROM -122.400000 37.800000 { TLID 1234 } { CFCC \"A41\" } } { TO -122.390000 "
    "37.810000 { INVIS 1 } } { TO -122.380000 37.820000 { SAL 100 } { EAR 298 } } }\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00007\" \"12/31/03\" 2\r\n"
    "\"N\" \"Two Lakes\" 0 \"Roads\" \"Harbor\" POLYGON \"33B2C8A1000A0003\" 24000 \"H11\" 42 ETC 0\r\n"
    "BLUE 2 BLACK HORIZSTRIPES { { FROM -1.000000 -1.000000 } { TO 1.000000 -1.000000 } { TO 1.000000 1.000000 } "
    "{ FROM 5.000000 5.000000 } { TO 6.000000 5.000000 } { TO 6.000000 6.000000 } }\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n"
    "\"\" \"Lot\" 1 \"Roads\" \"Harbor\" RECT \"33B2C8A1000A0004\" 0 \"X00\" 0 ONLY 0\r\n"
    "GREEN 2 DASHES VERTSTRIPES -10.000000 20.000000 -9.500000 20.250000\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n"
    "\"\" \"Label\" 0 \"Roads\" \"Harbor\" TEXT \"33B2C8A1000A0006\" 0 \"X00\" 0 ONLY 0\r\n"
    "GREEN YES 3 1 \"Hello world\" -10.000000 20.000000 -9.000000 21.000000\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n"
    "\"\" \"Photo\" 0 \"Roads\" \"Harbor\" PICTURE \"33B2C8A1000A0007\" 0 \"X00\" 0 ONLY 0\r\n"
    "NO \"pier.bmp\" -10.000000 20.000000 -9.000000 21.000000\r\n\r\n"
    "\"OWNR\" \"KEY2\" \"00000\" \"01/02/10\" 2\r\n"
    "\"\" \"Pier alias\" 0 \"Roads\" \"Harbor\" ALIAS \"33B2C8A1000A0008\" 0 \"X00\" 0 ONLY 0\r\n"
    "\"33B2C8A1000A0004\"\r\n\r\n";

class ImportRecordBytes : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    // A text's box follows its text's size only with the view's metrics:
    // without them the box is the rectangle the text gives.
    savedTextBox_ = gEditHooks.computeTextWRect;
    EditEditHooks().computeTextWRect = nullptr;
  }
  void TearDown() override {
    EditEditHooks().computeTextWRect = savedTextBox_;
    ImportTest::TearDown();
  }
  void (*savedTextBox_)(const char*, ObjectGraphics, WRect*) = nullptr;

  // The bytes of the one file with the extension under the program folder.
  std::vector<uint8_t> OnlyFile(const std::map<std::string, std::vector<uint8_t>>& files, const std::string& ext) {
    const std::vector<uint8_t>* found = nullptr;
    int n = 0;
    for (const auto& f : files)
      if (f.first.size() > 4 && f.first.compare(f.first.size() - 4, 4, ext) == 0) {
        found = &f.second;
        ++n;
      }
    EXPECT_EQ(n, 1) << ext;
    return found ? *found : std::vector<uint8_t>();
  }
};

TEST_F(ImportRecordBytes, EachKindIsStoredAsTheRecordLayoutSays) {
  AlertScript script;
  std::string text = kText;
  for (size_t at; (at = text.find("KEY2")) != std::string::npos;) text.replace(at, 4, CurrentUser.header.code);
  ASSERT_EQ(Import(text), 0) << Shown(script);
  std::map<std::string, std::vector<uint8_t>> files = MapFiles();
  std::vector<uint8_t> obj = OnlyFile(files, ".OBJ"), sum = OnlyFile(files, ".SUM");

  u32 t97, t03, t10;
  ASSERT_EQ(MDYStringToSeconds("03/15/97", &t97), 0);
  ASSERT_EQ(MDYStringToSeconds("12/31/03", &t03), 0);
  ASSERT_EQ(MDYStringToSeconds("01/02/10", &t10), 0);
  const u32 id0 = 0x33B2C8A1;
  std::vector<std::vector<uint8_t>> records, summaries;
  std::vector<std::string> what;
  auto add = [&](const char* kind, const Head& h, const std::vector<uint8_t>& part, const u32 bounds[4]) {
    u32 position = 0;
    for (const auto& r : records) position += (u32)r.size();
    records.push_back(Record(h, part));
    summaries.push_back(Summary(position, bounds, h.id0, h.id1, h.name));
    what.push_back(kind);
  };
  const u32 zero[4] = {0, 0, 0, 0};

  // POINT: colour BLUE (11) and dot size 1 in one byte, the symbol LANDMARK (51) in the next.
  Head point = {"OWNR", "00000", t97, 3, id0, 0x000A0001, {X(-122.4), Y(37.8), X(-122.4), Y(37.8)},
                0, "X00", 0, 0, 0, "", "Station 4"};
  add("point", point, Fields().byte(0xB1).byte(51).b, point.rect);

  // POLYLINE: colour 1, width 1; style TWOPOINT (3), fill WHITE (2); three
  // vertices in their short form: x with the part bit, y, the mask, then a
  // value for each mask bit 0-14 (the CFCC's first four bytes as its value).
  Fields line;
  line.byte(0x11).byte(0x32).be32(3);
  line.be32(0x80000000u | X(-122.4)).be32(Y(37.8)).be16(0x0003).be32(1234).text("A41", 4);
  line.be32(X(-122.39)).be32(Y(37.81)).be16(0x8000);
  line.be32(X(-122.38)).be32(Y(37.82)).be16(0x0120).be32(100).be32(298);
  Head polyline = {"OWNR", "00000", t97, 4, id0, 0x000A0002, {X(-122.4), Y(37.8), X(-122.38), Y(37.82)},
                   1000000, "A41", 0, 0, 0, "", "Main St"};
  add("polyline", polyline, line.b, polyline.rect);

  // POLYGON of two parts: BLUE (11), width 2; style BLACK (1), fill
  // HORIZSTRIPES (7); each vertex 10 bytes with an empty mask; ETC sets the
  // place's bit 31.
  Fields ring;
  ring.byte(0xB2).byte(0x17).be32(6);
  const double pts[6][3] = {{1, -1, -1}, {0, 1, -1}, {0, 1, 1}, {1, 5, 5}, {0, 6, 5}, {0, 6, 6}};
  for (const auto& p : pts) ring.be32((p[0] ? 0x80000000u : 0u) | X(p[1])).be32(Y(p[2])).be16(0);
  Head polygon = {"OWNR", "00007", t03, 5, id0, 0x000A0003, {X(-1), Y(-1), X(6), Y(6)},
                  24000, "H11", 0x80000000u | 42, 0, 0, "N", "Two Lakes"};
  add("polygon", polygon, ring.b, polygon.rect);

  // RECT: GREEN (9), width 2; DASHES (9), VERTSTRIPES (6); one alias points at it.
  Head rect = {"OWNR", "00000", t10, 1, id0, 0x000A0004, {X(-10), Y(20), X(-9.5), Y(20.25)},
               0, "X00", 0, 0, 1, "", "Lot"};
  add("rect", rect, Fields().byte(0x92).byte(0x96).b, rect.rect);

  // TEXT: GREEN (9) with the frame (YES) in one byte, font 3, style 1, then
  // the text's room (its length) and the text.
  Head label = {"OWNR", "00000", t10, 6, id0, 0x000A0006, {X(-10), Y(20), X(-9), Y(21)},
                0, "X00", 0, 0, 0, "", "Label"};
  add("text", label, Fields().byte(0x91).be16(3).byte(1).be16(11).text("Hello world", 11).b, label.rect);

  // PICTURE: the frame byte (NO) and the 32-byte file name.
  Head photo = {"OWNR", "00000", t10, 7, id0, 0x000A0007, {X(-10), Y(20), X(-9), Y(21)},
                0, "X00", 0, 0, 0, "", "Photo"};
  add("picture", photo, Fields().byte(0).text("pier.bmp", 32).b, photo.rect);

  // ALIAS: its target's ID over the rect field (twice), no type part, and a
  // summary record with the zero rect.
  Head alias = {"OWNR", "00000", t10, 8, id0, 0x000A0008, {id0, 0x000A0004, id0, 0x000A0004},
                0, "X00", 0, 0, 0, "", "Pier alias"};
  add("alias", alias, {}, zero);

  size_t at = 0, sumAt = 0;
  for (size_t k = 0; k < records.size(); ++k) {
    const std::vector<uint8_t>& want = records[k];
    ASSERT_LE(at + want.size(), obj.size()) << what[k];
    EXPECT_EQ(Hex(obj, at, want.size()), Hex(want, 0, want.size())) << what[k] << " record at " << at;
    EXPECT_EQ(Hex(sum, sumAt, 32), Hex(summaries[k], 0, 32)) << what[k] << " summary record";
    at += want.size();
    sumAt += 32;
  }
  EXPECT_EQ(obj.size(), at);
  EXPECT_EQ(sum.size(), sumAt);
}

}  // namespace
