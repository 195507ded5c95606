// A printer behind the print device seam (InstallPrintDeviceProcs): a white
// 32-bit DIB section of page size, each page kept as it stood at EndPage,
// the print dialogs' flags and the document calls counted. Install() puts
// it behind the seam and drops a kept device mode; Remove() restores the
// system's calls.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "render/output/print_job.h"

// 8.5 x 11.25 inches at 96 dpi: a printable area of 8 x 10 inches.
constexpr int kFakePageW = 816;
constexpr int kFakePageH = 1080;

struct FakePrinter {
  static inline HDC dc = nullptr;
  static inline uint32_t* bits = nullptr;
  static inline std::vector<std::vector<uint32_t>> pages;
  static inline std::vector<DWORD> dialogFlags;
  static inline int docs = 0, ended = 0, aborted = 0;
  static inline bool give = true;  // false: the system print dialog is cancelled
  static inline HBITMAP bitmap = nullptr;
  static inline HGDIOBJ oldBitmap = nullptr;

  static void Install() {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kFakePageW;
    info.bmiHeader.biHeight = -kFakePageH;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    oldBitmap = SelectObject(dc, bitmap);
    pages.clear();
    dialogFlags.clear();
    docs = ended = aborted = 0;
    give = true;
    PrintDeviceProcs procs = {&PrintDlg, &Caps,     &StartDoc, &StartPage, &EndPage,
                              &EndDoc,   &AbortDoc, &SetAbort, &Delete};
    InstallPrintDeviceProcs(&procs);
    PrintSetup(1);
  }
  static void Remove() {
    InstallPrintDeviceProcs(nullptr);
    PrintSetup(1);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    dc = nullptr;
    bits = nullptr;
  }

  static void Clear() {
    GdiFlush();
    for (int i = 0; i < kFakePageW * kFakePageH; ++i) bits[i] = 0xFFFFFF;
  }
  static BOOL PrintDlg(PRINTDLGA* pd) {
    dialogFlags.push_back(pd->Flags);
    if (!give) return FALSE;
    pd->hDC = dc;
    return TRUE;
  }
  static int Caps(HDC d, int index) {
    if (index == HORZRES) return kFakePageW;
    if (index == VERTRES) return kFakePageH;
    return GetDeviceCaps(d, index);
  }
  static int StartDoc(HDC, const DOCINFOA*) { return ++docs; }
  static int StartPage(HDC) {
    Clear();
    return 1;
  }
  static int EndPage(HDC) {
    GdiFlush();
    pages.emplace_back(bits, bits + kFakePageW * kFakePageH);
    return 1;
  }
  static int EndDoc(HDC) { return ++ended; }
  static int AbortDoc(HDC) { return ++aborted; }
  static int SetAbort(HDC, ABORTPROC) { return 1; }
  static BOOL Delete(HDC) { return TRUE; }
};

inline COLORREF FakePagePixel(const std::vector<uint32_t>& page, int x, int y) {
  uint32_t p = page[(size_t)y * kFakePageW + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}
