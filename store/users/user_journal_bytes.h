// The bytes of the users' small journals (a user's rename, a change of
// mode): a magic of eight bytes, fields each led by its size, and a check
// value over all of it that tells a whole journal from a cut one; and the
// whole-file reads and writes they are kept with.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "store/tables/layer_lists.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/whole_file.h"
#include "toolbox/memory/memory.h"

// FNV-1a over the bytes.
inline uint32_t UserJournalCheck(const std::string& bytes) {
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

inline void PutUserJournalU32(std::string* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back((char)(v >> shift));
}

inline uint32_t GetUserJournalU32(const std::string& in, size_t at) {
  const unsigned char* p = (const unsigned char*)in.data() + at;
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// The magic, then each field with its size, then the check value.
inline std::string SealUserJournal(const char magic[8], const std::vector<std::string>& fields) {
  std::string out(magic, 8);
  for (const std::string& f : fields) {
    PutUserJournalU32(&out, (uint32_t)f.size());
    out += f;
  }
  PutUserJournalU32(&out, UserJournalCheck(out));
  return out;
}

// The fields of a whole journal of that magic holding exactly count of them.
inline bool OpenUserJournal(const std::string& in, const char magic[8], size_t count,
                            std::vector<std::string>* fields) {
  fields->clear();
  if (in.size() < 12 || memcmp(in.data(), magic, 8) != 0) return false;
  const std::string body = in.substr(0, in.size() - 4);
  if (GetUserJournalU32(in, in.size() - 4) != UserJournalCheck(body)) return false;
  size_t at = 8;
  while (at < body.size()) {
    if (at + 4 > body.size()) return false;
    const size_t size = GetUserJournalU32(body, at);
    at += 4;
    if (size > body.size() - at) return false;
    fields->push_back(body.substr(at, size));
    at += size;
  }
  return fields->size() == count;
}

inline bool ReadWholeUserFile(VolumeIndex volume, DirRef folder, const char* name, std::string* out) {
  out->clear();
  if (!ItemExists(volume, folder, name)) return false;
  Handle h = nullptr;
  if (ReadFileContents(volume, folder, name, nullptr, 0, &h) != 0) return false;
  out->assign(*h, (size_t)GetHandleSize(h));
  DisposeHandle(h);
  return true;
}

inline i32 WriteWholeUserFile(VolumeIndex volume, DirRef folder, const char* name, u32 type,
                              const std::string& bytes) {
  FileContents contents;
  contents.volume = volume;
  contents.folder = folder;
  contents.name = name;
  contents.creator = kVeldranCreator;
  contents.type = type;
  contents.buffer = bytes.data();
  contents.count = (i32)bytes.size();
  return WriteFileContents(contents);
}
