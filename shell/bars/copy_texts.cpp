/*
 * Builds the text for a bar menu's copy command and puts it on the clipboard. BuildPopInfoText
 * picks the source by command and returns a new handle, or null when there is nothing to copy;
 * CopyTextHandleToClipboard then takes that handle over and disposes of it. Object coordinates are
 * read from the object file and appended line by line by AddCoordToText, whose lines have a fixed
 * width that the buffer size is worked out from.
 */
#include "shell/bars/copy_texts.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "exchange/export/export_object.h"
#include "render/latlong_text.h"
#include "render/view.h"
#include "resources/resource.h"
#include "shell/bars/bar_drawing.h"
#include "shell/bars/message_object.h"
#include "shell/message_bar.h"
#include "shell/shell_state.h"
#include "store/records/object_file.h"
#include "store/records/object_types.h"
#include "store/records/vertex_file.h"
#include "store/tables/file_cache.h"
#include "store/tables/settings_block.h"
#include "toolbox/memory/tech_error.h"

namespace {

// Reports name the operation the user knows, whichever of its steps failed.
constexpr const char* kCopyTextCaller = "PopInfoCopyText()";
// 11 characters of longitude, a tab and 10 of latitude, without the line end.
constexpr i32 kCoordLineSize = 22;

// An empty text gives null just as a failed allocation does, but only the failure is reported.
Handle TextHandle(const char* text) {
  i32 n = (i32)std::strlen(text);
  if (n == 0) return nullptr;
  Handle h = MyNewHandle(n + 1);
  if (!h) {
    ReportTechError(kCopyTextCaller, "MyNewHandle()", 0);
    return nullptr;
  }
  std::memcpy(*h, text, (size_t)n + 1);
  return h;
}

Handle PointText(const WPoint& p) {
  char latitude[32], longitude[32], text[80];
  FormatLatLong(p.x, p.y, latitude, longitude);
  std::snprintf(text, sizeof text, "%s %s", latitude, longitude);
  return TextHandle(text);
}

// The object's line in the Simple Point format, cut at 255 characters.
Handle ObjectRecordText() {
  if (!IsMessageObjectLive()) return nullptr;
  i32 status = 0;
  Handle line = ExportObjectToHandle(MessageObject.mapID, MessageObject.layerID, MessageObject.position,
                                     kExportSimplePoint, &status);
  if (!line) return nullptr;
  char text[256];
  i32 n = GetHandleSize(line);
  // The line is measured by its handle size and not by a closing zero; 255 leaves room for the
  // zero added below.
  if (n > 255) n = 255;
  std::memcpy(text, *line, (size_t)n);
  text[n] = 0;
  DisposeHandle(line);
  return TextHandle(text);
}

// Only ever grows the handle. Callers read *text again afterwards instead of keeping a pointer
// across the resize.
bool EnsureCopyRoom(Handle text, i32 needed) {
  if (GetHandleSize(text) >= needed) return true;
  MySetHandleSize(text, needed);
  return MemError() == 0;
}

}  // namespace

Handle BuildPopInfoText(i32 command) {
  switch (command) {
    case kCmdPointCopyCoordinates: return PointText(FocusPoint);
    case kCmdScaleCopyScale: {
      char scale[128];
      GetInfoScaleText(scale, sizeof scale);
      return TextHandle(scale);
    }
    case kCmdReferenceCopyName: {
      char name[128];
      std::snprintf(name, sizeof name, "%s, %s", gSettings.ReferenceView.viewName, gSettings.ReferenceView.mapName);
      return TextHandle(name);
    }
    case kCmdMarkedPointCopyCoordinates: return PointText(gSettings.MarkedPoint);
    case kCmdMessageCopyText: return TextHandle(LastMessageText());
    case kCmdMessageCopyObjectCoordinates:
      if (!IsMessageObjectLive()) return nullptr;
      return PopInfoCopyCoordinates(MessageObject.mapID, MessageObject.layerID, MessageObject.position);
    case kCmdMessageCopyObjectRecord: return ObjectRecordText();
    default: return nullptr;
  }
}

// Owns the handle from here on and disposes of it on success and failure alike, so the caller must
// not use it again. Null counts as success and leaves the clipboard as it was.
i32 CopyTextHandleToClipboard(Handle text) {
  if (!text) return 0;
  // The search for the end is bounded by the handle size, so a text without a closing zero is not
  // read past its block.
  size_t n = strnlen((const char*)*text, (size_t)GetHandleSize(text));
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, n + 1);
  if (!memory) {
    DisposeHandle(text);
    ReportTechError(kCopyTextCaller, "MyNewHandle()", 0);
    return -1;
  }
  char* copy = (char*)GlobalLock(memory);
  std::memcpy(copy, *text, n);
  copy[n] = 0;  // the clipboard's text always ends
  GlobalUnlock(memory);
  DisposeHandle(text);
  if (!OpenClipboard(MainWindow)) {
    GlobalFree(memory);
    ReportTechError(kCopyTextCaller, "OpenClipboard()", 0);
    return -1;
  }
  // Emptying drops the old contents and makes the main window the clipboard's owner, which has to
  // happen before data is set.
  EmptyClipboard();
  if (!SetClipboardData(CF_TEXT, memory)) {
    CloseClipboard();
    GlobalFree(memory);  // the clipboard did not take it
    ReportTechError("CopyTextHandleToClipboard()", "SetClipboardData()", (i32)GetLastError());
    return -1;
  }
  // After SetClipboardData succeeds the memory belongs to the system, so it is not freed on this
  // path.
  CloseClipboard();
  return 0;
}

i32 PopInfoCopyText(i32, i32 command) {
  Handle text = BuildPopInfoText(command);
  if (!text) return 0;
  return CopyTextHandleToClipboard(text);
}

// Coordinates are stored as millionths of a degree, shifted to be positive: x = 57500000 gives
// -122.500000 and y = 127750000 gives 37.750000, padded to 10 characters.
i32 AddCoordToText(i32 x, i32 y, i32 lineEnd, Handle text) {
  char line[64];
  std::snprintf(line, sizeof line, "%11f\t%10f", (x - 180000000) / 1000000.0, (y - 90000000) / 1000000.0);
  i32 n = (i32)std::strlen(line);
  // The widths in the format are minimums, so a value out of range makes the line longer. A
  // latitude of -100.000000 would give 23 characters and is refused.
  if (n != kCoordLineSize) {
    ReportTechError("AddCoordToText()", "strlen()", n);
    return -1;
  }
  // The new line goes at the first zero byte, so the text must already be terminated, even when it
  // is empty.
  i32 used = (i32)strnlen((const char*)*text, (size_t)GetHandleSize(text));
  // The 3 covers the carriage return, the line feed and the closing zero, and is asked for even
  // when no line end is written.
  if (!EnsureCopyRoom(text, used + n + 3)) return -1;
  char* p = (char*)*text + used;
  std::memcpy(p, line, (size_t)n);
  p += n;
  if (lineEnd) {
    *p++ = '\r';
    *p++ = '\n';
  }
  *p = 0;
  return 0;
}

// Gives one line for a point, one for each vertex of a polyline or polygon, and the four corners
// of the bounding rectangle for other types. An alias or a failed read gives null. The caller owns
// the returned handle.
Handle PopInfoCopyCoordinates(i32 mapID, i32 layerID, i32 position) {
  i32 mapIndex, fileIndex;
  // This call comes before CurrentObjFile, which takes no arguments and so depends on which file
  // was made current.
  if (AllocateSpaceForFile(mapID, layerID, kObjFileType, 1024, &mapIndex, &fileIndex) != 0) return nullptr;
  BufferedFile* f = CurrentObjFile();
  u8 type = 0;
  WRect r;
  if (FSGetObjectType(f, position, &type) != 0 || type == kObjectAlias) return nullptr;
  if (FSGetObjectWorldRect(f, position, &r) != 0) return nullptr;
  bool segmented = type == kObjectPolyline || type == kObjectPolygon;
  i32 count = 0, cursor = 0;
  if (segmented && FSGetObjectNumSegs(f, position, &count, &cursor) != 0) return nullptr;
  i32 lines = type == kObjectPoint ? 1 : segmented ? count : 4;
  // Five vertices need 5 * 24 + 1 = 121 bytes. The last line asks for 96 + 22 + 3 = 121, so the
  // handle grows only for the empty lines between parts.
  Handle text = MyNewHandle(lines * (kCoordLineSize + 2) + 1);
  if (!text) {
    ReportTechError("PopInfoCopyCoordinates()", "MyNewHandle()", 0);
    return nullptr;
  }
  i32 status = 0;
  if (type == kObjectPoint) {
    status = AddCoordToText(r.xMin, r.yMin, 0, text);
  } else if (segmented) {
    for (i32 i = 0; i < count && status == 0; ++i) {
      u8 flag = 0;
      i32 x = 0, y = 0;
      // The cursor set by FSGetObjectNumSegs is handed on from call to call, so the vertices have
      // to be read in order. Note that y comes before x in the arguments.
      status = FSGetObjectSeg(f, &cursor, &flag, &y, &x);
      if (status != 0) break;
      if (flag && i > 0) {
        // A further part: an empty line before its first vertex.
        i32 used = (i32)std::strlen((const char*)*text);
        if (!EnsureCopyRoom(text, used + 3)) {
          status = -1;
          break;
        }
        // The three bytes are the line end and its closing zero, which the next append looks for.
        std::memcpy((char*)*text + used, "\r\n", 3);
      }
      status = AddCoordToText(x, y, 1, text);
    }
  } else {
    // The corners follow the rectangle's outline, and the first is not repeated at the end.
    const i32 corners[4][2] = {{r.xMin, r.yMin}, {r.xMin, r.yMax}, {r.xMax, r.yMax}, {r.xMax, r.yMin}};
    for (const auto& c : corners)
      if (status == 0) status = AddCoordToText(c[0], c[1], 1, text);
  }
  // A list that broke off part way is thrown away, so a partial set of coordinates is not copied.
  if (status != 0) {
    DisposeHandle(text);
    return nullptr;
  }
  return text;
}
