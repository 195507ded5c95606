/*
 * Each handler takes its values from the message text or the current user record, acts at once and
 * returns a status; the handlers share no state with one another. Only the user query sends a
 * reply, while the other two answer through their status alone. A required parameter that cannot
 * be read ends a handler before it has touched a window.
 */
#include "partners/commands/user_commands.h"

#include <windows.h>

#include <cstring>

#include "partners/commands/partner_reply.h"
#include "partners/greetings.h"
#include "resources/message_numbers.h"
#include "store/tables/current_user.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

i32 HandleUSR(const char*) {
  // Both buffers start zeroed and copy one byte less than their size, so a field filled to its
  // last byte still ends up terminated.
  char name[sizeof CurrentUser.header.name] = "", code[sizeof CurrentUser.header.code] = "";
  strncpy(name, CurrentUser.header.name, sizeof name - 1);
  strncpy(code, CurrentUser.header.code, sizeof code - 1);
  // Larger than MAX_PATH so that the added backslash fits behind a path of full length.
  char path[MAX_PATH + 2] = "";
  // An unknown folder gives an empty PATH; the length test below then adds no lone backslash.
  if (!GetDirectoryFromID(CurrentUser.folder, path)) path[0] = 0;
  size_t length = strlen(path);
  if (length > 0 && path[length - 1] != '\\') strcat(path, "\\");
  IACParam params[] = {{"NAME", kIACTextKind, name},
                       {"CODE", kIACTextKind, code},
                       {"PERM", kIACTextKind, CurrentUser.header.access == 1 ? "BROWSE" : "EDIT"},
                       {"PATH", kIACTextKind, path},
                       {"", 0, nullptr}};
  return ReplyToPartner("USR!", params);
}

i32 HandleALRT(const char* message) {
  char text[256] = "", icon[10] = "";
  if (GetIACParam(message, "TEXT", text, 255, 1) != 0) return kFailed;
  if (GetIACParam(message, "ICON", icon, 9, 1) != 0) return kFailed;
  BringMainWindowToFront();
  SysBeep(1);
  // The partner's text is shown as it is, never used as a format.
  if (icon[0] == '0') {
    StopAlert(text);
  } else if (icon[0] == '2') {
    CautionAlert(text);
  } else {
    NoteAlert(text);
  }
  return 0;
}

i32 HandleFRWD(const char* message) {
  char who[5] = "", name[100] = "";
  if (GetIACParam(message, "WHO ", who, 4, 1) != 0) return kFailed;
  if (GetIACParam(message, "NAME", name, 99, 1) != 0) return kFailed;
  HWND window = name[0] ? FindWindowA(name, nullptr) : nullptr;
  // The title is tried only when no window class matched, so a class match wins over another
  // window's title.
  if (!window) window = FindWindowA(nullptr, name);
  if (!window) {
    char alert[kResourceStringSize];
    StopAlert(GetMessageString(kMsgCannotBringForward, alert));
    return kFailed;
  }
  // Without an open pop-up this returns the window itself, so the calls below work for both cases.
  HWND popup = GetLastActivePopup(window);
  BringWindowToTop(window);
  if (IsIconic(popup)) ShowWindow(popup, SW_RESTORE);
  SetForegroundWindow(popup);
  return 0;
}
