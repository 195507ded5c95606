// The layer list's graphics box (class "LayerGraphics", item 17): the
// selected layer's default graphics, and the pop-up menu GRAPHICS that
// changes them for the layer or for every member of a group.
#pragma once
#include <windows.h>

#include "store/tables/layer_lists.h"
#include "toolbox/memory/status.h"

// 1 while GRAPHICS is up; layer_graphics_box.cpp's, set only by the click.
extern const i32& LayerGraphicsPopupOpen;

// The window procedure of the class (registered at start-up, or by the dialog in tests).
LRESULT CALLBACK LayerGraphicsProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the class once; 1.
i32 RegisterLayerGraphicsClass();
// What the box's 250 ms timer runs (the layer list's update); null stops it.
void InstallLayerGraphicsTick(void (*tick)(HWND dialog));
// A click on the box (also item 35 and F4): pops up GRAPHICS and applies the choice.
void ClickLayerGraphicsBox(HWND box);
// Applies a GRAPHICS command to the layers first..last of the tables (asks
// nothing) and marks the owner, the layer list, changed. 1 when applied.
i32 ApplyLayerGraphicsCommand(const LayerTables& tables, i32 command, i32 first, i32 last, HWND owner);
