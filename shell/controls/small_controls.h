// The small custom controls that dialog templates place: each paints its
// background and hands the drawing or the click to its dialog's code.
#pragma once
#include <windows.h>

#include "toolbox/memory/status.h"

LRESULT CALLBACK SymbolWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MiniViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK LegendPreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MiniPICTProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK QuickScrollProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK GeoPICTProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK GRPPalleteProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The palette cell (0-3) of a press at screen x over a palette at screen
// left of the given width; -1 for a palette under 4 pixels wide.
i32 PaletteCellAt(i32 x, i32 left, i32 width);
// The window's reference constant: the symbol code SymbolWindow draws.
constexpr int kSymbolCodeSlot = GWLP_USERDATA;
