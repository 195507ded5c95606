// A white 32-bit DIB section in a memory DC, made the current port, whose
// pixels the drawing tests probe directly.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "toolbox/drawing/drawing_port.h"

class DrawingCanvas {
 public:
  DrawingCanvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row 0 is y 0
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    Clear(RGB(255, 255, 255));
    QDSetPort(dc_);
  }
  ~DrawingCanvas() {
    QDSetPort(nullptr);
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  bool ok() const { return bits_ != nullptr; }

  void Clear(COLORREF color) {
    GdiFlush();
    uint32_t value = ToPixel(color);
    for (int i = 0; i < width_ * height_; ++i) bits_[i] = value;
  }
  // The pixel as an RGB value (red in the low byte); white outside.
  COLORREF At(int x, int y) const {
    GdiFlush();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return RGB(255, 255, 255);
    uint32_t p = bits_[y * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // The pixel's 32 bits as the bitmap holds them, the top byte too.
  uint32_t Raw(int x, int y) const {
    GdiFlush();
    return bits_[y * width_ + x];
  }
  bool IsWhite(int x, int y) const { return At(x, y) == RGB(255, 255, 255); }
  // '#' for a drawn pixel, '.' for white, rows joined by '|'.
  std::string Rows(int left, int top, int right, int bottom) const {
    std::string s;
    for (int y = top; y < bottom; ++y) {
      if (y > top) s += '|';
      for (int x = left; x < right; ++x) s += IsWhite(x, y) ? '.' : '#';
    }
    return s;
  }
  int CountDrawn() const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += !IsWhite(x, y);
    return n;
  }

 private:
  static uint32_t ToPixel(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
  }
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
};
