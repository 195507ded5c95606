// Message texts that the tests and the partner program both build, so a
// receiver can check every byte of what it got.
#pragma once

#include <stdio.h>
#include <string>

constexpr UINT kTestWakeup = WM_APP + 1;

// A partner message of exactly `length` characters (when length allows its
// header): MSSG TEST, SIGN sign, PSIG TEST, XTRA seq, DATA filler.
// With sign "-" there is no header, only filler.
inline std::string MakeTestMessage(const std::string& sign, int seq, int length) {
  std::string text;
  if (sign != "-") {
    char head[96];
    snprintf(head, sizeof head, "MSSG\vTEST\vSIGN\v%s\vPSIG\vTEST\vXTRA\v%d\vDATA\v", sign.c_str(), seq);
    text = head;
  }
  for (int i = (int)text.size(); i < length; ++i) text.push_back((char)('a' + (i * 7 + seq) % 26));
  if ((int)text.size() > length) text.resize(length);
  return text;
}

// Lengths of the racing senders' messages: mostly short, every seventh long.
inline int RaceMessageLength(int seq) { return seq % 7 == 3 ? 1500 + (seq * 131) % 2500 : 60 + (seq * 37) % 1400; }

inline std::string ToHex(const char* bytes, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out.push_back(digits[(unsigned char)bytes[i] >> 4]);
    out.push_back(digits[(unsigned char)bytes[i] & 15]);
  }
  return out;
}

inline std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back((char)std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}
