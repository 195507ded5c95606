// Probes of a dialog's list as its rows were drawn: the list window copied
// offscreen, its rows' ink cut into runs, the lean of italic text. Only
// positions relative to each other are compared, never the widths of a
// font's characters.
#pragma once
#include <windows.h>

#include <algorithm>
#include <vector>

#include "support/window_picture.h"
#include "toolbox/dialogs/vlist.h"

// Ink columns of one band of rows, grouped into runs split by gaps of at
// least `gap` empty columns; inclusive bounds.
struct InkRun {
  int left, right, top, bottom;
};
inline std::vector<InkRun> InkRuns(const WindowPicture& p, int x0, int x1, int y0, int y1, int gap = 3) {
  std::vector<InkRun> runs;
  int empty = gap;
  for (int x = x0; x < x1; ++x) {
    int top = -1, bottom = -1;
    for (int y = y0; y < y1; ++y)
      if (p.IsInk(x, y)) {
        if (top < 0) top = y;
        bottom = y;
      }
    if (top < 0) {
      ++empty;
      continue;
    }
    if (empty >= gap || runs.empty()) {
      runs.push_back({x, x, top, bottom});
    } else {
      InkRun& r = runs.back();
      r.right = x;
      r.top = std::min(r.top, top);
      r.bottom = std::max(r.bottom, bottom);
    }
    empty = 0;
  }
  return runs;
}

// How far right the ink of the upper third of the band leans over that of
// the lower third, in pixels: about 0 for upright text, more for italic.
inline double Slant(const WindowPicture& p, int x0, int x1, int y0, int y1) {
  const InkRun whole = {x0, x1, y0, y1};
  int third = (whole.bottom - whole.top + 1) / 3;
  auto meanX = [&](int from, int to) {
    double sum = 0;
    int n = 0;
    for (int y = from; y < to; ++y)
      for (int x = x0; x < x1; ++x)
        if (p.IsInk(x, y)) sum += x, ++n;
    return n ? sum / n : 0.0;
  };
  return meanX(y0, y0 + third) - meanX(y1 - third, y1);
}

// The list of a running dialog and where its rows and the dialog's column
// items fall in the list's own pixels.
struct ListShot {
  WindowPicture picture;
  int rowTop = 0, rowHeight = kVListRowHeight;
  std::vector<int> columns;  // the left of each column item asked for
  bool taken = false;

  int Top(int row) const { return rowTop + row * rowHeight; }
  // The ink runs of a row between two x positions.
  // The list's frame (its first column) is no row's ink.
  std::vector<InkRun> Runs(int row, int x0, int x1, int gap = 3) const {
    return InkRuns(picture, std::max(x0, 1), x1, Top(row), Top(row) + rowHeight, gap);
  }
};

inline ListShot ShootList(HWND dialog, i16 listItem, std::vector<i16> columnItems) {
  ListShot shot;
  HWND list = GetDlgItem(dialog, listItem);
  VListRec* rec = list ? VLFromWindow(list) : nullptr;
  if (!rec) return shot;
  VLSetSelect(-1, rec);             // no highlight over the probed rows
  shot.rowTop = rec->rect.top + 1;  // inside the list's frame
  shot.rowHeight = rec->rowHeight;
  for (i16 item : columnItems) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, item), &r);
    POINT p = {r.left, r.top};
    ScreenToClient(list, &p);
    shot.columns.push_back(p.x);
  }
  shot.picture = TakeWindowPicture(list);
  shot.taken = shot.picture.width > 0;
  return shot;
}

// The first ink of the row at or right of x, or -1.
inline int FirstInkFrom(const ListShot& s, int row, int x, int x1) {
  std::vector<InkRun> runs = s.Runs(row, x, x1);
  return runs.empty() ? -1 : runs.front().left;
}

// The lean of a row's ink between two x positions.
inline double RowSlant(const ListShot& s, int row, int x0, int x1) {
  return Slant(s.picture, x0, x1, s.Top(row), s.Top(row) + s.rowHeight);
}

// The dash of an address row: its first run of ink at most two pixels tall.
inline bool FindDash(const ListShot& s, int row, InkRun* dash) {
  for (const InkRun& r : s.Runs(row, 0, s.picture.width, 2))
    if (r.bottom - r.top <= 1) {
      *dash = r;
      return true;
    }
  return false;
}
