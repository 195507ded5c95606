#include "toolbox/text/char_sets.h"

#include <cstring>

namespace {

// Windows-1252 bytes 128-255 to Mac Roman. 103 bytes map to the same
// character (the euro sign to Mac 219); the other 25 pair characters that
// one of the sets lacks: 129 173, 138 176, 141 178, 142 179, 143 183,
// 144 184, 154 185, 157 186, 158 189, 164 197, 166 198, 173 215, 178 218,
// 179 222, 185 223, 188 240, 189 245, 190 249, 208 250, 215 251, 221 253,
// 222 254, 240 182, 253 255, 254 195.
constexpr u8 kWinToMacHigh[128] = {
    219, 173, 226, 196, 227, 201, 160, 224, 246, 228, 176, 220, 206, 178, 179, 183, 184, 212, 213, 210, 211, 165,
    208, 209, 247, 170, 185, 221, 207, 186, 189, 217, 202, 193, 162, 163, 197, 180, 198, 164, 172, 169, 187, 199,
    194, 215, 168, 248, 161, 177, 218, 222, 171, 181, 166, 225, 252, 223, 188, 200, 240, 245, 249, 192, 203, 231,
    229, 204, 128, 129, 174, 130, 233, 131, 230, 232, 237, 234, 235, 236, 250, 132, 241, 238, 239, 205, 133, 251,
    175, 244, 242, 243, 134, 253, 254, 167, 136, 135, 137, 139, 138, 140, 190, 141, 143, 142, 144, 145, 147, 146,
    148, 149, 182, 150, 152, 151, 153, 155, 154, 214, 191, 157, 156, 158, 159, 255, 195, 216,
};

// Windows bytes of Á á É é Í í Ñ ñ Ó ó Ú ú Ü ü Å å and the right single quote.
constexpr u8 kPlainWinHigh[] = {193, 225, 201, 233, 205, 237, 209, 241, 211, 243, 218, 250, 220, 252, 197, 229, 146};

struct CharacterTables {
  u8 winToMac[256];
  u8 macToWin[256];
  u8 plainWin[256];
  u8 plainMac[256];
};

constexpr CharacterTables BuildCharacterTables() {
  CharacterTables t{};
  for (int b = 0; b < 128; ++b) {
    t.winToMac[b] = static_cast<u8>(b);
    t.plainWin[b] = 1;
    t.plainMac[b] = 1;
  }
  for (int b = 128; b < 256; ++b) {
    t.winToMac[b] = kWinToMacHigh[b - 128];
    t.plainWin[b] = 0;
    t.plainMac[b] = 0;
  }
  for (int b = 0; b < 256; ++b) t.macToWin[t.winToMac[b]] = static_cast<u8>(b);
  for (u8 w : kPlainWinHigh) {
    t.plainWin[w] = 1;
    t.plainMac[t.winToMac[w]] = 1;
  }
  return t;
}

// Built by the compiler: a conversion can never meet a table that is not
// filled yet (zeroed tables would turn every byte into a terminator).
constexpr CharacterTables kCharacterTables = BuildCharacterTables();

i32 gAutomaticCharacterSetRecognition = 1;

}  // namespace

const u8 (&WinToMacTable)[256] = kCharacterTables.winToMac;
const u8 (&MacToWinTable)[256] = kCharacterTables.macToWin;
const u8 (&PlainWinChars)[256] = kCharacterTables.plainWin;
const u8 (&PlainMacChars)[256] = kCharacterTables.plainMac;
const i32& USEAUTOMATICCHARACTERSETRECOGNITION = gAutomaticCharacterSetRecognition;

void SetAutomaticCharacterSetRecognition(i32 on) { gAutomaticCharacterSetRecognition = on; }

void InitCharacterTables() {}

void MacToWindowsText(char* text, i32 maxLength) {
  for (i32 i = 0; i < maxLength && text[i]; ++i) text[i] = static_cast<char>(MacToWinTable[static_cast<u8>(text[i])]);
}

void ConvertMacTextIfNeeded(char* text, i32 maxLength) {
  if (!USEAUTOMATICCHARACTERSETRECOGNITION || !text) return;
  bool plainWin = true;
  bool plainMac = true;
  for (i32 i = 0; i < maxLength && text[i] && (plainWin || plainMac); ++i) {
    const u8 b = static_cast<u8>(text[i]);
    if (!PlainWinChars[b]) plainWin = false;
    if (!PlainMacChars[b]) plainMac = false;
  }
  if (!plainWin && plainMac) MacToWindowsText(text, maxLength);
}

void FixUserMapApostrophe(char* name) {
  static const char kPattern[] = "USER\xD5S MAP";
  const size_t n = sizeof kPattern - 1;
  if (std::strlen(name) != n) return;
  for (size_t i = 0; i < n; ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != kPattern[i]) return;
  }
  name[4] = '\'';
}
