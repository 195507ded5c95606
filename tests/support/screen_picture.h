// The whole screen as pixels, and a picture saved as a 24-bit BMP: what
// the Xvfb runs photograph.
#pragma once
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

// The screen's pixels, 0x00RRGGBB, top row first.
struct ScreenPicture {
  int width = 0, height = 0;
  std::vector<DWORD> pixels;
  // The mask drops the unused top byte, so colours compare equal whatever it holds. There is no
  // bounds check: x and y must lie inside the picture.
  DWORD At(int x, int y) const { return pixels[(size_t)y * width + x] & 0xFFFFFF; }
};

inline ScreenPicture TakeScreenPicture() {
  ScreenPicture picture;
  picture.width = GetSystemMetrics(SM_CXSCREEN);
  picture.height = GetSystemMetrics(SM_CYSCREEN);
  picture.pixels.resize((size_t)picture.width * picture.height);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width;
  // A negative height makes the bitmap top-down, so its first row in memory is the row At calls 0.
  info.bmiHeader.biHeight = -picture.height;
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a row needs no padding, which lets one memcpy take the whole picture.
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, picture.width, picture.height, screen, 0, 0, SRCCOPY);
  // GDI may batch the BitBlt; the bits are complete only after the flush.
  GdiFlush();
  memcpy(picture.pixels.data(), bits, picture.pixels.size() * sizeof(DWORD));
  // The bitmap must leave the DC before it can be deleted.
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

// A 24-bit BMP, bottom row first, rows padded to four bytes.
inline bool SaveBitmapFile(const ScreenPicture& picture, const char* path) {
  // Rounds up to a multiple of four: width 5 gives 15 bytes, stored as 16; width 4 gives 12 and
  // stays 12.
  int rowSize = (picture.width * 3 + 3) & ~3;
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER header = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + (DWORD)rowSize * picture.height;
  header.biSize = sizeof header;
  header.biWidth = picture.width;
  header.biHeight = picture.height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  std::string bytes((const char*)&file, sizeof file);
  bytes.append((const char*)&header, sizeof header);
  // The positive biHeight declares a bottom-up image, so the last row goes first.
  for (int y = picture.height - 1; y >= 0; --y) {
    std::string row(rowSize, '\0');
    for (int x = 0; x < picture.width; ++x) {
      DWORD p = picture.At(x, y);
      // Bytes go blue, green, red: 0x112233 is stored as 33 22 11.
      row[x * 3] = (char)(p & 0xFF);
      row[x * 3 + 1] = (char)(p >> 8 & 0xFF);
      row[x * 3 + 2] = (char)(p >> 16 & 0xFF);
    }
    bytes += row;
  }
  HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  // A short write counts as failure too.
  bool ok = WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr) && put == bytes.size();
  CloseHandle(h);
  return ok;
}
