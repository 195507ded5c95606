// The Preferences dialog's own controls: the six page tabs (items 9-14,
// window class "PreferencesTab"), drawn from their bitmaps, and the frames
// whose top edge is left open for the check box that titles them (class
// "OpenTopFrame").
#pragma once
#include <windows.h>

#include "resources/resource.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

enum : i16 {
  kFirstPreferencesPage = kPrefsBackgroundTab,
  kLastPreferencesPage = kPrefsStampTab,
  kTabPictureHeight = 32,
  kTabLineStart = 75
};

// Registers both classes once; 1.
i32 RegisterPreferencesControls();

// The tabs' state: the page shown, and the tab a click has just made
// current (0 none), which draws pressed until it is next drawn.
void ResetPreferencesTabs(i16 current);
i16 CurrentPreferencesTab();
// Makes the tab current after a click, redrawing the old and the new one.
void ClickPreferencesTab(HWND dialog, i16 tab);
// The bitmap a tab draws with.
i16 TabBitmapNumber(i16 tab, i16 current, i16 justClicked);
// Draws a tab into the DC within its client rect; the pressed form
// is used once.
void DrawPreferencesTab(HDC dc, const RECT& client, i16 tab);

// The two drawn pieces of an open frame's top edge: left to gapLeft and
// gapRight to right.
void OpenTopFrameGap(const RECT& r, i32* gapLeft, i32* gapRight);
