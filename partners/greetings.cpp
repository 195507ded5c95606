/*
 * Greets partner programs, answers their greetings and starts a partner's program. SendGreeting
 * builds the parameters for HOLA and OKHI and sends to one target, or through BroadcastToFriends
 * to the running partners. An incoming HOLA is version-checked, recorded and answered with OKHI,
 * and then releases the menu choice waiting in the sender's pendingChoice. LaunchPartnerApp checks
 * the path, gets the user's consent and calls gStarter; the consent is kept in confirmedPATH of
 * the shared friend list.
 */
#include "partners/greetings.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "partners/commands/layer_control.h"
#include "partners/friend_files.h"
#include "partners/library_binding.h"
#include "partners/message_text.h"
#include "partners/sharing_menu.h"
#include "resources/message_numbers.h"
#include "resources/resource.h"
#include "toolbox/files/locate_file.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/text/resource_strings.h"

namespace {

const char* const kWellKnownSignatures[] = {"ZNTR", "FNRA", "FFAM", "TLM5"};

i32 StartWithCreateProcess(const char* application, char* commandLine, const char* folder) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessA(application, commandLine, nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &info))
    return kFailed;
  // Closing both handles does not end the new program; nobody waits for it, so they would only
  // leak.
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return 0;
}

// Never null, as InstallPartnerStarter turns null into the default, so LaunchPartnerApp calls it
// unchecked.
PartnerStarter gStarter = StartWithCreateProcess;

bool IsHOLAorOKHI(const char* code) { return strcmp(code, "HOLA") == 0 || strcmp(code, "OKHI") == 0; }

// PATH is a program the partner named in its own greeting: only a local
// .exe that exists is started.
bool IsLocalProgram(const char* path) {
  size_t n = strlen(path);
  // The shortest text accepted has seven characters, as in C:\.exe; testing the length first keeps
  // the indexes and path + n - 4 inside the string. A \\server path fails here, since its second
  // character is a backslash.
  if (n < 7 || path[1] != ':' || path[2] != '\\' || lstrcmpiA(path + n - 4, ".exe") != 0) return false;
  char root[4] = {path[0], ':', '\\', 0};
  // A mapped network drive also has a letter, so the drive type must be asked for as well.
  if (GetDriveTypeA(root) == DRIVE_REMOTE) return false;
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool HasLineBreakOrQuote(const char* text) { return strpbrk(text, "\r\n\"") != nullptr; }

// Asks the user for the file even though it may exist; 0 chosen, 1 cancelled.
i32 AskForFile(char* path, const char* extension, const char* partnerName, i16 dialogTemplate, i32 programsOnly) {
  LocateFileChooser chooser = InstalledLocateFileChooser();
  if (!chooser) return 1;
  char name[MAX_PATH + 1] = "";
  const char* slash = strrchr(path, '\\');
  snprintf(name, sizeof name, "%s", slash ? slash + 1 : path);
  char pattern[16];
  snprintf(pattern, sizeof pattern, "*.%s", extension);
  char chosen[MAX_PATH + 1] = "";
  if (chooser(name, partnerName, pattern, dialogTemplate, programsOnly, chosen) != 0 || !chosen[0]) return 1;
  // The caller's buffer must hold at least MAX_PATH bytes; path keeps its old text when the user
  // cancels.
  snprintf(path, MAX_PATH, "%s", chosen);
  return 0;
}

// The user says yes to starting this program for this partner, once per
// path: a partner that greets with another PATH is asked about again.
i32 ConfirmProgram(const FriendRecord& partner, const char* path) {
  i32 index = FindFriendBySignAndPSIG(partner.SIGN, partner.PSIG);
  FriendRecord* live = GetFriend(index);
  // The comparison is exact, so even a change of case asks again. Without a live record there is
  // nowhere to keep the answer, and the question comes each time.
  if (live && strcmp(live->confirmedPATH, path) == 0) return 0;
  char format[kResourceStringSize + 1], text[kResourceStringSize + 2 * MAX_PATH];
  GetIndString(format, kDialogTextList, kPartnerStartProgramText);
  snprintf(text, sizeof text, format, partner.NAME, path);
  if (RunAlertBox(kCautionAlert, text, MB_YESNO) != IDYES) return 1;
  if (live) snprintf(live->confirmedPATH, sizeof live->confirmedPATH, "%s", path);
  return 0;
}

// A program picked in the file dialog counts as approved, so ConfirmProgram stays silent when the
// partner's PATH names it later.
void NoteConfirmed(const FriendRecord& partner, const char* path) {
  FriendRecord* live = GetFriend(FindFriendBySignAndPSIG(partner.SIGN, partner.PSIG));
  if (live) snprintf(live->confirmedPATH, sizeof live->confirmedPATH, "%s", path);
}

}  // namespace

i32 BroadcastToFriends(const char* code, const IACParam* params) {
  i32 first = 0;
  for (i32 i = 0; i < CountFriends(); i++) {
    char sign[8];
    snprintf(sign, sizeof sign, "%s", GetFriend(i)->SIGN);
    if (!IACAppIsRunning(sign)) continue;
    i32 result = SendIACMessage(code, params, sign, 0, kVeldranSignature, kVeldranMessageClass);
    // The first error is kept while the loop goes on: results 0, 5, 7 return 5.
    if (result != 0 && first == 0) first = result;
  }
  if (strcmp(code, "HOLA") == 0) {
    for (const char* sign : kWellKnownSignatures) {
      // Running partners in the list had their HOLA in the loop above; skipping them here prevents
      // a second one.
      if (FindFriendBySign(sign) >= 0 || !IACAppIsRunning(sign)) continue;
      i32 result = SendIACMessage(code, params, sign, 0, kVeldranSignature, kVeldranMessageClass);
      if (result != 0 && first == 0) first = result;
    }
  }
  return first;
}

i32 SendGreeting(const char* code, const char* target) {
  char path[MAX_PATH];
  GetProgramPath(path, sizeof path);
  IACParam greeting[] = {{"NAME", kIACTextKind, kVeldranName},
                         {"PATH", kIACTextKind, path},
                         {"DOC ", kIACTextKind, ""},
                         {"VERS", kIACTextKind, "2"},
                         {"", 0, nullptr}};
  const IACParam* params = IsHOLAorOKHI(code) ? greeting : nullptr;
  if (target) return SendIACMessage(code, params, target, 1, kVeldranSignature, kVeldranMessageClass);
  return BroadcastToFriends(code, params);
}

i32 CheckFriendVersion(const char* message, i32 report) {
  char version[20] = "";
  // A '2' anywhere will do, so "2", "12" and "1.2" pass. The limit of 19 leaves the last byte for
  // the ending zero.
  if (GetIACParam(message, "VERS", version, 19, 0) == 0 && strchr(version, '2')) return 0;
  if (report) {
    char name[32] = "???";
    GetIACParam(message, "NAME", name, 31, 0);
    char format[kResourceStringSize + 1], text[kResourceStringSize + 40];
    GetMessageString(kMsgUpdatePartner, format);
    snprintf(text, sizeof text, format, name);
    StopAlert(text);
  }
  return kFailed;
}

i32 HandleHOLA(const char* message) {
  // Counted before SaveRunningFriendViewer, so entries appended from there on are not searched for
  // a waiting choice.
  i32 partnersBefore = CountFriends();
  if (CheckFriendVersion(message, 1) != 0) return kFailed;
  SaveRunningFriendViewer(message);
  char sender[kReplySignatureSize];
  snprintf(sender, sizeof sender, "%s", ReplySignature);
  i32 status = SendGreeting("OKHI", sender);
  if (status != 0) return status;
  for (i32 i = 0; i < partnersBefore; i++) {
    FriendRecord* partner = GetFriend(i);
    if (!partner || strcmp(partner->SIGN, sender) != 0 || !partner->pendingChoice) continue;
    i16 choice = partner->pendingChoice;
    // Cleared before the item runs, so a greeting handled meanwhile cannot start the same choice
    // twice.
    partner->pendingChoice = 0;
    ShowInMessageBar("");
    DoFriendMenuItem(choice);
  }
  return 0;
}

i32 HandleOKHI(const char* message) {
  if (CheckFriendVersion(message, 1) != 0) return kFailed;
  return SaveRunningFriendViewer(message);
}

i32 HandleBYE(const char* message) {
  char psig[5] = "";
  if (GetIACParam(message, "PSIG", psig, 4, 1) != 0) return kFailed;
  // Only the partner that sent it, by both SIGN and PSIG, is said goodbye to.
  i32 index = FindFriendBySignAndPSIG(ReplySignature, psig);
  FriendRecord* partner = GetFriend(index);
  // Otherwise the choice would stay waiting and run at this partner's next HOLA.
  if (partner) partner->pendingChoice = 0;
  ClearPartnerControls(index);
  return 0;
}

PartnerStarter InstallPartnerStarter(PartnerStarter starter) {
  PartnerStarter previous = gStarter;
  gStarter = starter ? starter : StartWithCreateProcess;
  return previous;
}

// Makes up to two attempts. The first uses the partner's own PATH, asking only for consent, unless
// the path is unfit or Ctrl is held; the second follows a failed start, waits 250 ms and has the
// user pick the program.
i32 LaunchPartnerApp(const FriendRecord& partner) {
  char path[MAX_PATH + 1], doc[MAX_PATH + 1];
  snprintf(path, sizeof path, "%s", partner.PATH);
  snprintf(doc, sizeof doc, "%s", partner.DOC);
  // Quotes or line breaks would let the partner's texts reshape the command line.
  if (HasLineBreakOrQuote(path) || HasLineBreakOrQuote(doc)) return kFailed;
  for (i32 attempt = 0; attempt < 2; attempt++) {
    Sleep(attempt ? 250 : 0);
    if (!IsLocalProgram(path) || ControlKeyDown() || attempt > 0) {
      if (AskForFile(path, "exe", partner.NAME, kFindApplicationDialog, 1) != 0) return 1;
      if (!IsLocalProgram(path)) return kFailed;
      NoteConfirmed(partner, path);
    } else if (ConfirmProgram(partner, path) != 0) {
      return 1;
    }
    if (doc[0] && LocateFile(doc, "*", partner.NAME, kFindDocumentDialog, 0) != 0) return 1;
    // Checked again because the dialogs may have replaced both texts since the first test.
    if (HasLineBreakOrQuote(path) || HasLineBreakOrQuote(doc)) return kFailed;
    char folder[MAX_PATH + 1];
    snprintf(folder, sizeof folder, "%s", path);
    char* slash = strrchr(folder, '\\');
    if (!slash) {
      SysBeep(1);
      return kFailed;
    }
    // The backslash stays: C:\app.exe gives C:\, whereas C: alone would mean the current folder of
    // that drive.
    slash[1] = 0;
    // Two texts of up to 260 characters, four quotes, a space and the ending zero need 526 bytes
    // of these 528.
    char commandLine[2 * MAX_PATH + 8];
    if (doc[0]) {
      snprintf(commandLine, sizeof commandLine, "\"%s\" \"%s\"", path, doc);
    } else {
      snprintf(commandLine, sizeof commandLine, "\"%s\"", path);
    }
    if (gStarter(path, commandLine, folder) == 0) return 0;
  }
  return kFailed;
}

void BringMainWindowToFront() {
  HWND main = FindWindowA("VELDRAN", nullptr);
  if (!main) return;
  HWND popup = GetLastActivePopup(main);
  BringWindowToTop(main);
  // Bringing a window to the foreground does not restore it from an icon, so that is done first.
  // With no pop-up open, popup is the main window itself.
  if (IsIconic(popup)) ShowWindow(popup, SW_RESTORE);
  SetForegroundWindow(popup);
}
