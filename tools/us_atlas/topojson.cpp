/*
 * Turns TopoJSON text into named features made of closed longitude/latitude rings, and converts
 * points and names for the map. The text is first parsed whole into a tree of JSON values. The
 * shared arcs are then decoded into points, which must come before the geometries because their
 * rings hold only arc indexes. Each geometry's rings are joined from those arcs and gathered into
 * polygons. Helpers report failure as false with a reason, which the entry points turn into -1 and
 * an error text.
 */
#include "tools/us_atlas/topojson.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

// Just enough JSON for TopoJSON: objects, arrays, strings, numbers, literals.
struct JsonValue {
  // Only the fields that belong to kind are filled and the rest keep their defaults, so a loop
  // over the items of a value that is no array does nothing.
  enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  // A linear search in file order: the first of several equal keys wins, and a value that is no
  // object has no members and gives null.
  const JsonValue* Member(const char* key) const {
    for (const auto& m : members)
      if (m.first == key) return &m.second;
    return nullptr;
  }
};

// A recursive descent parser with one cursor, pos_. ParseObject, ParseArray and ParseString are
// entered with pos_ on their opening character, and each parse method leaves it just past what it
// read on success. The text is held by reference, so it must outlive the parser.
class JsonParser {
 public:
  explicit JsonParser(const std::string& s) : s_(s) {}

  bool ParseDocument(JsonValue* out) {
    if (!ParseValue(out, 0)) return false;
    SkipBlanks();
    if (pos_ != s_.size()) return Fail("text after the document");
    return true;
  }
  const std::string& Error() const { return error_; }

 private:
  // Keeps the first reason, with the position where it arose, and returns false so that a caller
  // can fail in one statement.
  bool Fail(const char* why) {
    if (error_.empty()) error_ = std::string(why) + " at byte " + std::to_string(pos_);
    return false;
  }
  void SkipBlanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) ++pos_;
  }
  bool ParseValue(JsonValue* v, int depth) {
    // Each nested value takes another level of recursion, so this bounds the stack. The document
    // itself is depth 0; depth 64 still parses and 65 fails.
    if (depth > 64) return Fail("nesting too deep");
    SkipBlanks();
    if (pos_ >= s_.size()) return Fail("unexpected end");
    char c = s_[pos_];
    if (c == '{') return ParseObject(v, depth);
    if (c == '[') return ParseArray(v, depth);
    if (c == '"') {
      v->kind = JsonValue::kString;
      return ParseString(&v->text);
    }
    if (c == '-' || (c >= '0' && c <= '9')) return ParseNumber(v);
    return ParseLiteral(v);
  }
  bool ParseObject(JsonValue* v, int depth) {
    v->kind = JsonValue::kObject;
    ++pos_;
    SkipBlanks();
    // The empty object is settled before the loop, which insists on a key after each comma and so
    // refuses a trailing one.
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      SkipBlanks();
      std::string key;
      if (pos_ >= s_.size() || s_[pos_] != '"') return Fail("expected a key");
      if (!ParseString(&key)) return false;
      SkipBlanks();
      if (pos_ >= s_.size() || s_[pos_] != ':') return Fail("expected ':'");
      ++pos_;
      // The member is appended first and its value parsed in place, which avoids copying a whole
      // subtree. The pointer stays good because nested values grow their own vectors, not this
      // one.
      v->members.emplace_back(std::move(key), JsonValue());
      if (!ParseValue(&v->members.back().second, depth + 1)) return false;
      SkipBlanks();
      if (pos_ < s_.size() && s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < s_.size() && s_[pos_] == '}') {
        ++pos_;
        return true;
      }
      return Fail("expected ',' or '}'");
    }
  }
  bool ParseArray(JsonValue* v, int depth) {
    v->kind = JsonValue::kArray;
    ++pos_;
    SkipBlanks();
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      v->items.emplace_back();
      if (!ParseValue(&v->items.back(), depth + 1)) return false;
      SkipBlanks();
      if (pos_ < s_.size() && s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < s_.size() && s_[pos_] == ']') {
        ++pos_;
        return true;
      }
      return Fail("expected ',' or ']'");
    }
  }
  // Writes one code point as one to four bytes, six bits in each byte after the first: 0xF1
  // becomes 0xC3 0xB1.
  static void AppendUtf8(std::string* out, unsigned cp) {
    if (cp < 0x80) {
      out->push_back((char)cp);
    } else if (cp < 0x800) {
      out->push_back((char)(0xC0 | (cp >> 6)));
      out->push_back((char)(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out->push_back((char)(0xE0 | (cp >> 12)));
      out->push_back((char)(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back((char)(0x80 | (cp & 0x3F)));
    } else {
      out->push_back((char)(0xF0 | (cp >> 18)));
      out->push_back((char)(0x80 | ((cp >> 12) & 0x3F)));
      out->push_back((char)(0x80 | ((cp >> 6) & 0x3F)));
      out->push_back((char)(0x80 | (cp & 0x3F)));
    }
  }
  bool ParseHex4(unsigned* cp) {
    // Checked once for all four digits, so the loop below can read without testing for the end.
    if (pos_ + 4 > s_.size()) return Fail("short \\u escape");
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      char h = s_[pos_++];
      v <<= 4;
      if (h >= '0' && h <= '9')
        v |= (unsigned)(h - '0');
      else if (h >= 'a' && h <= 'f')
        v |= (unsigned)(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        v |= (unsigned)(h - 'A' + 10);
      else
        return Fail("bad \\u escape");
    }
    *cp = v;
    return true;
  }
  // Appends to *out. Bytes outside escapes are copied unchanged, so UTF-8 in the text passes
  // straight through.
  bool ParseString(std::string* out) {
    ++pos_;  // the opening quote
    while (pos_ < s_.size()) {
      char c = s_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out->push_back(c);
        continue;
      }
      // A backslash as the last byte leaves the loop and is reported as an unterminated string.
      if (pos_ >= s_.size()) break;
      char e = s_[pos_++];
      switch (e) {
        case '"': out->push_back('"'); break;
        case '\\': out->push_back('\\'); break;
        case '/': out->push_back('/'); break;
        case 'b': out->push_back('\b'); break;
        case 'f': out->push_back('\f'); break;
        case 'n': out->push_back('\n'); break;
        case 'r': out->push_back('\r'); break;
        case 't': out->push_back('\t'); break;
        case 'u': {
          unsigned cp = 0;
          if (!ParseHex4(&cp)) return false;
          // Characters above 0xFFFF are written as two escapes: D83D and DE00 give 0x10000 + (0x3D
          // << 10) + 0x200 = 0x1F600. The six characters asked for are the backslash, the u and
          // four digits.
          if (cp >= 0xD800 && cp < 0xDC00 && pos_ + 6 <= s_.size() && s_[pos_] == '\\' && s_[pos_ + 1] == 'u') {
            pos_ += 2;
            unsigned low = 0;
            if (!ParseHex4(&low)) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, cp);
          break;
        }
        default: return Fail("bad escape");
      }
    }
    return Fail("unterminated string");
  }
  bool ParseNumber(JsonValue* v) {
    // c_str() ends in a null character, so strtod stops there at the latest; end then shows how
    // far the cursor has to move.
    const char* start = s_.c_str() + pos_;
    char* end = nullptr;
    v->number = std::strtod(start, &end);
    if (end == start) return Fail("bad number");
    v->kind = JsonValue::kNumber;
    pos_ += (size_t)(end - start);
    return true;
  }
  bool ParseLiteral(JsonValue* v) {
    static const struct {
      const char* word;
      JsonValue::Kind kind;
      double number;
    } kWords[] = {{"true", JsonValue::kBool, 1}, {"false", JsonValue::kBool, 0}, {"null", JsonValue::kNull, 0}};
    for (const auto& w : kWords) {
      size_t n = std::strlen(w.word);
      // compare clips the range at the end of the text, so a word cut short simply does not match.
      if (s_.compare(pos_, n, w.word) == 0) {
        v->kind = w.kind;
        v->number = w.number;
        pos_ += n;
        return true;
      }
    }
    return Fail("unknown literal");
  }

  const std::string& s_;
  size_t pos_ = 0;
  std::string error_;
};

int Refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return -1;
}

// Every arc decoded once into lon/lat points.
bool DecodeArcs(const JsonValue& topology, std::vector<AtlasRing>* arcs, std::string* why) {
  const JsonValue* list = topology.Member("arcs");
  if (!list || list->kind != JsonValue::kArray) {
    *why = "no arcs";
    return false;
  }
  double scale[2] = {1, 1}, translate[2] = {0, 0};
  bool quantized = false;
  // With a transform, positions are differences in grid steps; without one, they are taken as
  // finished coordinates.
  if (const JsonValue* t = topology.Member("transform")) {
    const JsonValue* s = t->Member("scale");
    const JsonValue* o = t->Member("translate");
    if (!s || !o || s->items.size() != 2 || o->items.size() != 2) {
      *why = "bad transform";
      return false;
    }
    for (int i = 0; i < 2; ++i) {
      scale[i] = s->items[i].number;
      translate[i] = o->items[i].number;
    }
    quantized = true;
  }
  // One entry per arc at the same index, even for an empty arc, because geometries refer to arcs
  // by position.
  arcs->resize(list->items.size());
  for (size_t a = 0; a < list->items.size(); ++a) {
    const JsonValue& arc = list->items[a];
    // The sums restart with each arc. With scale 0.01 and translate -100, x steps of 5 and 3 give
    // -99.95 and then -99.92.
    double qx = 0, qy = 0;
    for (const JsonValue& p : arc.items) {
      if (p.items.size() < 2) {
        *why = "bad arc position";
        return false;
      }
      if (quantized) {
        qx += p.items[0].number;
        qy += p.items[1].number;
        (*arcs)[a].push_back({translate[0] + scale[0] * qx, translate[1] + scale[1] * qy});
      } else {
        (*arcs)[a].push_back({p.items[0].number, p.items[1].number});
      }
    }
  }
  return true;
}

// A ring joins its arcs end to start, each later arc's first point dropped
// (it is the previous arc's last); a negative index ~i runs arc i backwards.
bool BuildRing(const JsonValue& indexes, const std::vector<AtlasRing>& arcs, AtlasRing* ring, std::string* why) {
  for (const JsonValue& v : indexes.items) {
    long i = (long)v.number;
    bool reversed = i < 0;
    // ~ turns -1 into 0 and -3 into 2, so arc 0 can be run backwards too, which a minus sign could
    // not express.
    size_t a = (size_t)(reversed ? ~i : i);
    if (a >= arcs.size()) {
      *why = "arc index out of range";
      return false;
    }
    const AtlasRing& arc = arcs[a];
    size_t n = arc.size();
    for (size_t k = 0; k < n; ++k) {
      // The ring must arrive empty, so that its first arc keeps all its points. Arcs A B C and C D
      // A join to A B C D A, closed by the last arc's end.
      if (k == 0 && !ring->empty()) continue;
      ring->push_back(reversed ? arc[n - 1 - k] : arc[k]);
    }
  }
  return true;
}

// One bad arc index fails the whole polygon. Success can still leave it without rings, which the
// caller has to test. The smallest ring kept is a triangle: three corners plus the repeated first
// point.
bool BuildPolygon(const JsonValue& rings, const std::vector<AtlasRing>& arcs, AtlasPolygon* polygon, std::string* why) {
  for (const JsonValue& r : rings.items) {
    AtlasRing ring;
    if (!BuildRing(r, arcs, &ring, why)) return false;
    // Quantisation collapses the smallest islands to a point or a line:
    // they enclose nothing and are left out.
    if (ring.size() >= 4) polygon->rings.push_back(std::move(ring));
  }
  return true;
}

// Accepts an id written as a string or as a number, so 17031 gives "17031"; an absent value or
// another kind gives empty text.
std::string TextOf(const JsonValue* v) {
  if (!v) return std::string();
  if (v->kind == JsonValue::kString) return v->text;
  if (v->kind == JsonValue::kNumber) {
    std::ostringstream s;
    s << v->number;
    return s.str();
  }
  return std::string();
}

}  // namespace

int ParseAtlasFeatures(const std::string& text, const char* objectName, std::vector<AtlasFeature>* features,
                       std::string* error) {
  // Cleared before anything can fail. A refusal in the middle of the geometries leaves the
  // features read so far, so the result must be checked before the list is used.
  features->clear();
  JsonValue topology;
  JsonParser parser(text);
  if (!parser.ParseDocument(&topology)) return Refuse(error, "not JSON: " + parser.Error());
  std::vector<AtlasRing> arcs;
  std::string why;
  if (!DecodeArcs(topology, &arcs, &why)) return Refuse(error, why);
  const JsonValue* objects = topology.Member("objects");
  const JsonValue* collection = objects ? objects->Member(objectName) : nullptr;
  if (!collection) return Refuse(error, std::string("no object named ") + objectName);
  const JsonValue* geometries = collection->Member("geometries");
  if (!geometries) return Refuse(error, "the object is not a geometry collection");
  for (const JsonValue& g : geometries->items) {
    AtlasFeature f;
    f.id = TextOf(g.Member("id"));
    if (const JsonValue* p = g.Member("properties")) f.name = TextOf(p->Member("name"));
    std::string type = TextOf(g.Member("type"));
    const JsonValue* a = g.Member("arcs");
    if (type == "Polygon" && a) {
      AtlasPolygon p;
      if (!BuildPolygon(*a, arcs, &p, &why)) return Refuse(error, f.name + ": " + why);
      if (!p.rings.empty()) f.polygons.push_back(std::move(p));
    } else if (type == "MultiPolygon" && a) {
      // A MultiPolygon's arcs are nested one level deeper than a Polygon's: each item here is a
      // full list of rings.
      for (const JsonValue& rings : a->items) {
        AtlasPolygon p;
        if (!BuildPolygon(rings, arcs, &p, &why)) return Refuse(error, f.name + ": " + why);
        if (!p.rings.empty()) f.polygons.push_back(std::move(p));
      }
    } else if (type != "null" && !type.empty()) {
      return Refuse(error, "unsupported geometry type " + type);
    }
    // A feature with a null geometry, or whose rings all collapsed, is still added, with no
    // polygons.
    features->push_back(std::move(f));
  }
  return 0;
}

int ReadAtlasFeatures(const char* path, const char* objectName, std::vector<AtlasFeature>* features,
                      std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Refuse(error, std::string("cannot open ") + path);
  std::ostringstream all;
  // The bytes are taken unchanged; an empty file gives empty text, which the parser refuses as an
  // unexpected end.
  all << in.rdbuf();
  return ParseAtlasFeatures(all.str(), objectName, features, error);
}

// Shifting before the cast makes truncation round the same way on both sides of the zero meridian.
// Longitude -87.5 gives 92,500,000, and the largest value, 360,000,000, fits 32 bits.
int32_t AtlasWorldX(double lon) { return (int32_t)((lon + 180.0) * 1000000.0); }

int32_t AtlasWorldY(double lat) { return (int32_t)((lat + 90.0) * 1000000.0); }

// Decodes one UTF-8 character at a time and writes exactly one byte for it: 0xC3 0xB1 gives (3 <<
// 6) | 0x31 = 0xF1, which is written as it stands.
std::string AtlasNameToWindows1252(const std::string& utf8) {
  // Windows-1252 places these characters at 0x80-0x9F; Latin-1 covers the rest.
  static const unsigned kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = (unsigned char)utf8[i];
    unsigned cp;
    size_t len;
    if (c < 0x80)
      cp = c, len = 1;
    else if ((c & 0xE0) == 0xC0)
      cp = c & 0x1F, len = 2;
    else if ((c & 0xF0) == 0xE0)
      cp = c & 0x0F, len = 3;
    else if ((c & 0xF8) == 0xF0)
      cp = c & 0x07, len = 4;
    else
      cp = '?', len = 1;
    // A sequence cut off by the end of the name is shortened, so the loop below does not read past
    // it.
    if (i + len > utf8.size()) len = utf8.size() - i;
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | ((unsigned char)utf8[i + k] & 0x3F);
    i += len;
    char mapped = '?';
    // Code points 0x80 to 0x9F are left to the table, because there the code page differs from
    // Latin-1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      mapped = (char)cp;
    } else {
      // The index is the byte less 0x80: 0x2019 stands at 18 and becomes 0x92. The zero entries
      // match nothing, as code point 0 was handled above; a character not found stays '?'.
      for (int k = 0; k < 32; ++k)
        if (kHigh[k] == cp) mapped = (char)(0x80 + k);
    }
    out.push_back(mapped);
  }
  return out;
}

std::string AtlasFolder() {
  const char* v = std::getenv("VELDRAN_US_ATLAS");
  // getenv gives null for an unset variable, and a std::string must not be built from null.
  return v ? std::string(v) : std::string();
}
