/*
 * Rewrites text into a bare file name, or judges one, byte by byte and without asking the file
 * system. MakeSafeFileName trims and cuts, then leaves the characters to SanitizeFileName;
 * IsSafeFileName runs that same rewrite on a copy and looks for a difference, so the two cannot
 * disagree. IsBareFileName is the looser test for names that must stay as they are, and
 * ResolveNameInFolder joins only what passes it. Both sides share one device name test, and no
 * state is kept between calls.
 */
#include "toolbox/files/safe_file_name.h"

#include <cstring>

namespace {

bool IsApostropheChar(unsigned char c) { return c == '"' || c == '[' || c == ']' || c == '<' || c == '>'; }

// Takes an unsigned char so that bytes from 128 up do not count as below 32; as negative chars
// they would all be replaced.
bool IsUnderscoreChar(unsigned char c) {
  return c < 32 || c == ' ' || c == '\\' || c == '/' || c == ';' || c == ':' || c == '*' || c == '?' || c == '|' ||
         c == '+' || c == '=';
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

i32 IsDeviceNamePart(const char* part, i32 length) {
  // The device is named by the part before its first full stop, trailing
  // blanks ignored ("CON", "con .txt", "LPT1.map").
  i32 base = 0;
  while (base < length && part[base] && part[base] != '.') ++base;
  while (base > 0 && part[base - 1] == ' ') --base;
  char up[8];
  // CON and CONOUT$ set the limits of 3 and 7; the upper one also keeps the copy and its
  // terminator inside up[8].
  if (base < 3 || base > 7) return 0;
  for (i32 i = 0; i < base; ++i) up[i] = UpperAscii(part[i]);
  up[base] = 0;
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
  for (const char* d : kDevices) {
    if (std::strcmp(up, d) == 0) return 1;
  }
  // COM0-9 and LPT0-9, and the superscript digits 1-3 that Windows also
  // reads as port numbers (Windows-1252 bytes 185, 178, 179).
  if (base == 4 && (std::strncmp(up, "COM", 3) == 0 || std::strncmp(up, "LPT", 3) == 0)) {
    unsigned char d = static_cast<unsigned char>(up[3]);
    if ((d >= '0' && d <= '9') || d == 185 || d == 178 || d == 179) return 1;
  }
  return 0;
}

char* SanitizeFileName(char* text) {
  if (!text) return nullptr;
  size_t len = 0;
  for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p, ++len) {
    if (IsApostropheChar(*p))
      *p = '\'';
    else if (IsUnderscoreChar(*p))
      *p = '_';
  }
  // Leading dots make "." and ".." (and hidden-looking names); trailing dots
  // are dropped by Windows, so "a." and "a" would name one file.
  for (size_t i = 0; i < len && text[i] == '.'; ++i) text[i] = '_';
  // len still holds, as each change swaps one byte for one: "..a." is "__a." by now and ends as
  // "__a_".
  for (size_t i = len; i > 0 && text[i - 1] == '.'; --i) text[i - 1] = '_';
  // Tested last, on the final characters: "CON:" has become "CON_", which is no device, while
  // "aux.txt" turns into "_ux.txt".
  if (IsDeviceFileName(text)) text[0] = '_';
  return text;
}

i32 IsDeviceFileName(const char* name) { return name && IsDeviceNamePart(name, kMaxSafeFileName + 1) ? 1 : 0; }

// Stricter than IsBareFileName: "my map.txt" gives 0 here, because the rewrite would turn its
// blank into '_'.
i32 IsSafeFileName(const char* name) {
  if (!name || !*name) return 0;
  size_t len = std::strlen(name);
  if (len > static_cast<size_t>(kMaxSafeFileName)) return 0;
  char copy[kMaxSafeFileName + 1];
  std::memcpy(copy, name, len + 1);
  SanitizeFileName(copy);
  return std::strcmp(copy, name) == 0 ? 1 : 0;
}

i32 IsBareFileName(const char* name) {
  if (!name || !*name) return 0;
  size_t len = std::strlen(name);
  if (len > static_cast<size_t>(kMaxSafeFileName)) return 0;
  bool named = false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    if (*p < 32 || std::strchr("\\/:*?\"<>|", *p)) return 0;
    if (*p != '.' && *p != ' ') named = true;
  }
  // Dots and blanks alone open the folder itself or its parent.
  if (!named) return 0;
  const char* word = name;
  while (*word == ' ') ++word;
  // The second test catches " CON.txt": with its leading blank the base is four characters long
  // and matches no device.
  return IsDeviceFileName(name) || IsDeviceFileName(word) ? 0 : 1;
}

char* TrimOpenedFileName(char* name) {
  if (!name) return nullptr;
  size_t len = std::strlen(name);
  while (len > 0 && (name[len - 1] == '.' || name[len - 1] == ' ')) name[--len] = 0;
  return name;
}

i32 MakeSafeFileName(const char* text, char* out, i32 outSize) {
  if (!out || outSize <= 0) return -1;
  // Cleared before text is read, so the refusals below leave out empty; text must therefore not be
  // the out buffer itself.
  out[0] = 0;
  if (!text) return -1;
  const char* start = text;
  while (*start == ' ' || *start == '\t') ++start;
  size_t len = std::strlen(start);
  while (len > 0 &&
         (start[len - 1] == ' ' || start[len - 1] == '\t' || start[len - 1] == '\r' || start[len - 1] == '\n'))
    --len;
  if (len > static_cast<size_t>(kMaxSafeFileName)) len = kMaxSafeFileName;
  // One byte stays for the terminator, so an outSize of 1 leaves nothing and is refused. A blank
  // or dot the cut leaves at the end becomes '_' in SanitizeFileName.
  if (len > static_cast<size_t>(outSize - 1)) len = static_cast<size_t>(outSize - 1);
  if (len == 0) return -1;
  std::memcpy(out, start, len);
  out[len] = 0;
  SanitizeFileName(out);
  return 0;
}

i32 ResolveNameInFolder(const char* folder, const char* name, char* out, i32 outSize) {
  if (!out || outSize <= 0) return -1;
  out[0] = 0;
  if (!folder || !*folder || !IsBareFileName(name)) return -1;
  size_t folderLen = std::strlen(folder);
  bool needSeparator = folder[folderLen - 1] != '\\' && folder[folderLen - 1] != '/';
  // The loop below needs no lower bound: IsBareFileName has made sure of a character that is
  // neither dot nor blank.
  size_t nameLen = std::strlen(name);
  while (name[nameLen - 1] == '.' || name[nameLen - 1] == ' ') --nameLen;
  // "C:\Maps" and "a.map." give 7 + 1 + 5 = 13, so outSize must be at least 14.
  size_t total = folderLen + (needSeparator ? 1 : 0) + nameLen;
  if (total + 1 > static_cast<size_t>(outSize)) return -1;
  std::memcpy(out, folder, folderLen);
  size_t pos = folderLen;
  if (needSeparator) out[pos++] = '\\';
  std::memcpy(out + pos, name, nameLen);
  out[pos + nameLen] = 0;
  return 0;
}
