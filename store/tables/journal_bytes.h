// The bytes of the program's small journals: numbers kept high byte first,
// and, for the users' journals (a user's rename, a change of mode), a magic
// of eight bytes, fields each led by its size, and a check value over all
// of it that tells a whole journal from a cut one.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>


// FNV-1a over the bytes: a check value, not a secret.
inline uint32_t JournalCheck(const std::string& bytes) {
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

inline void PutJournalU32(std::string* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back((char)(v >> shift));
}

// 0 past the end.
inline uint32_t GetJournalU32(const std::string& in, size_t at) {
  if (at + 4 > in.size()) return 0;
  const unsigned char* p = (const unsigned char*)in.data() + at;
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// A field: its size, then its bytes.
inline void PutJournalBytes(std::string* out, const std::string& bytes) {
  PutJournalU32(out, (uint32_t)bytes.size());
  *out += bytes;
}

// The field at *at, which moves past it; false when the bytes end first.
inline bool GetJournalBytes(const std::string& in, size_t* at, std::string* out) {
  if (*at + 4 > in.size()) return false;
  const size_t size = GetJournalU32(in, *at);
  *at += 4;
  if (size > in.size() - *at) return false;
  *out = in.substr(*at, size);
  *at += size;
  return true;
}

// The magic, then each field with its size, then the check value.
inline std::string SealJournal(const char magic[8], const std::vector<std::string>& fields) {
  std::string out(magic, 8);
  for (const std::string& f : fields) {
    PutJournalU32(&out, (uint32_t)f.size());
    out += f;
  }
  PutJournalU32(&out, JournalCheck(out));
  return out;
}

// The fields of a whole journal of that magic holding exactly count of them.
inline bool OpenJournal(const std::string& in, const char magic[8], size_t count,
                            std::vector<std::string>* fields) {
  fields->clear();
  if (in.size() < 12 || memcmp(in.data(), magic, 8) != 0) return false;
  const std::string body = in.substr(0, in.size() - 4);
  if (GetJournalU32(in, in.size() - 4) != JournalCheck(body)) return false;
  size_t at = 8;
  while (at < body.size()) {
    if (at + 4 > body.size()) return false;
    const size_t size = GetJournalU32(body, at);
    at += 4;
    if (size > body.size() - at) return false;
    fields->push_back(body.substr(at, size));
    at += size;
  }
  return fields->size() == count;
}
