// Pictures of what a window or the screen shows, copied into an offscreen
// DIB section so that tests can probe their pixels and keep them as BMP
// files: a dialog's list as its rows were drawn, the Xvfb screen with a
// menu open.
#pragma once
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

// The pixels, 0x00RRGGBB, top row first.
struct WindowPicture {
  int width = 0, height = 0;
  std::vector<DWORD> pixels;
  DWORD At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFF;
    return pixels[(size_t)y * width + x] & 0xFFFFFF;
  }
  // Drawn text or lines: clearly darker than the white of a list.
  bool IsInk(int x, int y) const {
    DWORD p = At(x, y);
    return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 0xA0;
  }
};

// The client area of the window (null: the whole screen) as it is drawn
// now, after any pending painting.
inline WindowPicture TakeWindowPicture(HWND window) {
  WindowPicture picture;
  if (window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r;
    GetClientRect(window, &r);
    picture.width = r.right - r.left;
    picture.height = r.bottom - r.top;
  } else {
    picture.width = GetSystemMetrics(SM_CXSCREEN);
    picture.height = GetSystemMetrics(SM_CYSCREEN);
  }
  if (picture.width <= 0 || picture.height <= 0) return WindowPicture();
  picture.pixels.resize((size_t)picture.width * picture.height);
  HDC source = GetDC(window);
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, picture.width, picture.height, source, 0, 0, SRCCOPY);
  GdiFlush();
  if (bits) std::memcpy(picture.pixels.data(), bits, picture.pixels.size() * sizeof(DWORD));
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(window, source);
  return picture;
}

// A 24-bit BMP, bottom row first, rows padded to four bytes.
inline bool SaveBitmapFile(const WindowPicture& picture, const char* path) {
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
  for (int y = picture.height - 1; y >= 0; --y) {
    std::string row(rowSize, '\0');
    for (int x = 0; x < picture.width; ++x) {
      DWORD p = picture.At(x, y);
      row[x * 3] = (char)(p & 0xFF);
      row[x * 3 + 1] = (char)(p >> 8 & 0xFF);
      row[x * 3 + 2] = (char)(p >> 16 & 0xFF);
    }
    bytes += row;
  }
  HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  bool ok = WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr) && put == bytes.size();
  CloseHandle(h);
  return ok;
}

// The whole screen kept as base-what.bmp (a run that takes several
// pictures); the path joins saved when written. Returns the picture.
inline WindowPicture SaveScreenPicture(const std::string& base, const char* what, std::vector<std::string>* saved) {
  WindowPicture picture = TakeWindowPicture(nullptr);
  std::string path = base + "-" + what + ".bmp";
  if (SaveBitmapFile(picture, path.c_str()) && saved) saved->push_back(path);
  return picture;
}
// The same once the dialog has drawn itself over the window behind it.
inline WindowPicture SaveDialogScreenPicture(HWND dialog, const std::string& base, const char* what,
                                             std::vector<std::string>* saved) {
  RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
  Sleep(600);
  return SaveScreenPicture(base, what, saved);
}

// How many pixels of the rectangle differ between the two pictures.
inline int CountChangedPixels(const WindowPicture& a, const WindowPicture& b, RECT r) {
  int changed = 0;
  for (int y = r.top > 0 ? r.top : 0; y < r.bottom && y < a.height; ++y)
    for (int x = r.left > 0 ? r.left : 0; x < r.right && x < a.width; ++x) changed += a.At(x, y) != b.At(x, y);
  return changed;
}
