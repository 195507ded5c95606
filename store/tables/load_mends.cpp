/*
 * Collects notes of repairs in one shared gMends and shows them in a single alert. Beginning opens
 * the gathering, noting appends to it, and telling shows and clears it. A note made while nothing
 * is gathering gets its own alert and leaves gMends alone.
 */
#include "store/tables/load_mends.h"

#include <string>

#include "toolbox/memory/alerts.h"

namespace {

struct LoadMends {
  bool gathering = false;
  i32 count = 0;
  std::string lines;
};
LoadMends gMends;

std::string MendLine(const char* mapName, const char* path, const char* what) {
  std::string line;
  if (mapName && mapName[0]) line += std::string("Map \"") + mapName + "\", ";
  line += std::string(path ? path : "") + ":\r\n    " + (what ? what : "");
  return line;
}

void ShowMends(const std::string& lines, i32 count) {
  std::string text = count == 1 ? "The start mended what a change stopped half-way had left:\r\n\r\n"
                                : "The start mended what changes stopped half-way had left:\r\n\r\n";
  text += lines;
  SetUseAlertBox(1);
  NoteAlert(text.c_str());
}

}  // namespace

void BeginLoadMends() {
  // The start begins gathering before the users are read; the load of the
  // layers after it goes on gathering into the same box.
  if (gMends.gathering) return;
  gMends = LoadMends{};
  gMends.gathering = true;
}

void NoteLoadMend(const char* mapName, const char* path, const char* what) {
  std::string line = MendLine(mapName, path, what);
  if (!gMends.gathering) {
    ShowMends(line, 1);
    return;
  }
  if (!gMends.lines.empty()) gMends.lines += "\r\n";
  gMends.lines += line;
  ++gMends.count;
}

void TellLoadMends() {
  // The notes are copied out and gMends reset before the alert opens, so a mend noted while it
  // shows is not added to text already taken.
  LoadMends told = gMends;
  gMends = LoadMends{};
  if (told.count > 0) ShowMends(told.lines, told.count);
}

i32 CountLoadMends() { return gMends.count; }
