// The Reference View box's content: the reference view's thumbnail with
// the part the map window shows outlined by a moving red frame, and the
// automatic choice of a reference view that holds the current view.
#pragma once
#include "store/tables/view_record.h"
#include "toolbox/drawing/qd_geometry.h"
#include "toolbox/memory/status.h"

// The view last chosen in Set Reference View (all zero until then);
// ChooseReferenceView and the Forget and Rename functions below change it.
extern const ViewRecord& ChosenReferenceView;

// The box rect (in the box window's own coordinates unless offscreen)
// inset by 3 pixels: where the thumbnail goes.
Rect GetRefViewInnerRect(Rect mapRect, i32 offscreen);
// The whole box: frame, thumbnail and, with drawFrame, the view's frame.
// Nothing while the box is hidden or drawing is held.
void DrawReferenceView(Rect mapRect, i32 drawFrame, i32 offscreen);
// The current view's frame only; on screen at most every 3 ticks, and its
// dash pattern moves on at each screen draw. Nothing while the box is
// hidden or no reference view is set.
void DrawRefViewFrame(Rect mapRect, i32 offscreen);
// After every change of the current view: keeps the reference view while
// it holds the current view (a pixel's slack), goes back to the chosen one
// when that holds it again, else takes the smallest saved view holding it.
void AutoSelectReferenceView();
// Makes the view the reference view and the chosen one.
void ChooseReferenceView(const ViewRecord& view);
// Back to no chosen view (all zero).
void ForgetChosenReferenceView();
// The view's file was deleted: a chosen view of that file keeps no file.
void ForgetChosenReferenceViewFile(const ViewRecord& deleted);
// The view's file was rewritten as renamed: a chosen view of that file
// takes its view and map names.
void RenameChosenReferenceView(const ViewRecord& disk, const ViewRecord& renamed);
// The chosen reference view's map name follows a map rename.
void RenameChosenReferenceViewMap(const char* oldName, const char* newName);
// How far the frame's bars reach before and after each edge: on screen 0
// and 1, in pictures 1 and 2, on paper dpi x 0.015 both ways.
void GetRefViewFrameThickness(i32 offscreen, i32 printing, i32 dpi, i16* before, i16* after);
// The frame's dash phase (0-7) and last screen time, for tests.
i16 GetRefViewFramePhase();
void ResetRefViewFrameClock();
