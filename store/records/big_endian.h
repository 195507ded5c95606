// Big-endian field access over byte buffers. Every stored number of the map
// files goes through these, written with explicit shifts so the file layout
// never depends on the host's byte order or a struct's padding.
#pragma once
#include <cstdint>
#include <cstring>

// The 16-bit value stored at p, high byte first.
inline int16_t GetBE16(const uint8_t* p) { return (int16_t)(uint16_t)(((uint16_t)p[0] << 8) | p[1]); }

// The 32-bit value stored at p, high byte first.
inline int32_t GetBE32(const uint8_t* p) {
  return (int32_t)(((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3]);
}

// Stores v at p, high byte first.
inline void PutBE16(uint8_t* p, int32_t v) {
  p[0] = (uint8_t)((uint32_t)v >> 8);
  p[1] = (uint8_t)v;
}

// Stores v at p, high byte first.
inline void PutBE32(uint8_t* p, int32_t v) {
  uint32_t u = (uint32_t)v;
  p[0] = (uint8_t)(u >> 24);
  p[1] = (uint8_t)(u >> 16);
  p[2] = (uint8_t)(u >> 8);
  p[3] = (uint8_t)u;
}

// Reads a stored text field of n bytes into dst (n + 1 bytes): the text up to
// its first zero byte, zero-padded, always terminated at dst[n]. A field whose
// bytes are all non-zero therefore yields exactly n characters, never more.
inline void TextFieldFromDisk(const uint8_t* src, int n, char* dst) {
  int i = 0;
  for (; i < n && src[i] != 0; ++i) dst[i] = (char)src[i];
  for (; i <= n; ++i) dst[i] = 0;
}

// Writes a memory text into a stored field of n bytes: at most n characters,
// zero-padded. The memory text need not be terminated within n.
inline void TextFieldToDisk(const char* src, int n, uint8_t* dst) {
  int i = 0;
  for (; i < n && src[i] != 0; ++i) dst[i] = (uint8_t)src[i];
  for (; i < n; ++i) dst[i] = 0;
}

// A stored text field of n characters to memory the way every list record
// copies it: exactly n bytes, then a terminating zero at dst[n].
inline void CopyTextFieldIn(char* dst, const uint8_t* src, int n) {
  memcpy(dst, src, (size_t)n);
  dst[n] = 0;
}

// A memory text field (at least n bytes) to a stored field of n + 1 bytes:
// its first n bytes, then a zero.
inline void CopyTextFieldOut(uint8_t* dst, const char* src, int n) {
  memcpy(dst, src, (size_t)n);
  dst[n] = 0;
}
