/*
 * Brings the program up in three stages. CommonInit finds the program's folder, binds the partners
 * and reads the settings and configuration; CommonInit2 settles the current user and the folders;
 * InitPartnersAndMaps greets the partners and loads the layers and maps. Later stages read what
 * earlier ones stored, such as the program folder, and a nonzero result means the start should not
 * go on. Partner calls pass through a replaceable table, with two flags that tell the exit what is
 * still to be undone.
 */
#include "shell/startup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "exchange/isearch_object.h"
#include "exchange/search/search_install.h"
#include "geometry/world_coords.h"
#include "partners/commands/layer_control.h"
#include "partners/commands/map_commands.h"
#include "partners/commands/show_command.h"
#include "partners/friend_menu_journal.h"
#include "partners/shell_calls.h"
#include "partners/incoming_queue.h"
#include "partners/library_binding.h"
#include "render/store_redraw_hooks.h"
#include "render/invalidation.h"
#include "render/set_view.h"
#include "render/text_metrics.h"
#include "render/view.h"
#include "render/view_shell.h"
#include "resources/message_numbers.h"
#include "shell/bars/message_object.h"
#include "shell/commands/idle_step.h"
#include "shell/layers/layer_groups.h"
#include "shell/compaction_hooks.h"
#include "shell/config_file.h"
#include "shell/message_bar.h"
#include "shell/shell_state.h"
#include "shell/painting/map_painting.h"
#include "shell/boxes/box_windows.h"
#include "shell/editing/editing_hooks.h"
#include "shell/boxes/box_commands.h"
#include "shell/boxes/box_geometry.h"
#include "shell/tools/tool_palette.h"
#include "shell/tools/distance_texts.h"
#include "shell/tools/object_message.h"
#include "shell/tools/tool_options.h"
#include "shell/tools/tool_palette.h"
#include "shell/views/reference_view.h"
#include "shell/views/view_files.h"
#include "shell/maps/map_list_dialog.h"
#include "render/boxes/box_paint.h"
#include "shell/window_classes.h"
#include "store/edits/edit_hooks.h"
#include "store/tables/current_user.h"
#include "store/tables/file_cache.h"
#include "store/tables/layer_lists.h"
#include "store/tables/load_mends.h"
#include "store/tables/map_list.h"
#include "store/tables/map_table.h"
#include "store/tables/object_lists.h"
#include "store/tables/settings_block.h"
#include "store/tables/settings_file.h"
#include "store/tables/shell_store_services.h"
#include "store/tables/store_hooks.h"
#include "store/tables/undo_list.h"
#include "store/users/mode_switch.h"
#include "store/users/multi_user_setup.h"
#include "store/users/user_list.h"
#include "toolbox/files/directory_table.h"
#include "toolbox/files/folder_items.h"
#include "toolbox/files/paths.h"
#include "toolbox/files/volumes.h"
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/system_glue.h"
#include "toolbox/memory/alerts.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/tech_error.h"
#include "toolbox/text/char_sets.h"
#include "toolbox/text/decimal_text.h"
#include "toolbox/text/resource_strings.h"

namespace {

// Empty means no override, and the folder then comes from the module's path.
char gProgramFolderOverride[MAX_PATH] = "";
// A null entry means that the partner library's own function is called.
PartnerCalls gPartnerCalls = {};
bool gPartnersBound = false;
bool gGreetingSent = false;
// The names of the steps taken so far, joined by commas in the order they ran.
std::string gSteps;

void StopBox(const char* text) { RunAlertBox(kStopAlert, text, MB_OK); }

// The folder reference a subfolder name of the user's folder fills.
struct UserFolderName {
  i16 message;
  // A pointer to a member, so that a table row can name the field without holding a particular
  // user record.
  DirRef UserRecord::*field;
};

// Runs for the items of the user's folder. Plain files, missing paths and unknown names also
// return 0, so they do not count as a failure of the walk.
i32 NoteUserFolder(FolderItem* item) {
  // Two names lead to the map folder, because CommonInit2 picks 554 or 576 by the user's access.
  const UserFolderName kNames[] = {{552, &UserRecord::viewsFolder},
                                   {553, &UserRecord::searchesFolder},
                                   {554, &UserRecord::mapFolder},
                                   {576, &UserRecord::mapFolder}};
  char path[MAX_PATH + 2];
  if (!MakeFullPath(item->volume, item->folder, item->name, path)) return 0;
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
  std::strcat(path, "\\");
  for (const UserFolderName& n : kNames) {
    char name[256];
    GetMessageString(n.message, name);
    // Compared without regard to case, as Windows treats file names.
    if (_stricmp(item->name, name) == 0) GetIDFromDirectory(&(EditCurrentUser().*n.field), path, 1);
  }
  return 0;
}

}  // namespace

// On success the path ends in a backslash, whether it came from the override or the module. On -1
// the caller's buffer is left untouched.
i32 GetProgramFolderPath(char* out, size_t outSize) {
  char path[MAX_PATH + 2];
  if (gProgramFolderOverride[0]) {
    std::snprintf(path, sizeof path, "%s", gProgramFolderOverride);
  } else {
    // Started from a server's folder: "\\server\share\..." as a user names it.
    if (GetProgramModulePath(path, MAX_PATH) != 0) return -1;
    char* slash = std::strrchr(path, '\\');
    if (!slash) return -1;
    // Cuts after the last backslash and keeps it: C:\Apps\prog.exe becomes C:\Apps\.
    slash[1] = 0;
  }
  size_t len = std::strlen(path);
  // The 2 leaves room for a backslash that may be added and for the terminator: a path of 10
  // characters needs a buffer of 12.
  if (len == 0 || len + 2 > outSize) return -1;
  if (path[len - 1] != '\\') std::strcat(path, "\\");
  std::snprintf(out, outSize, "%s", path);
  return 0;
}

// Null or an empty string takes the override away.
void SetProgramFolderOverride(const char* path) {
  std::snprintf(gProgramFolderOverride, sizeof gProgramFolderOverride, "%s", path ? path : "");
}

// The table is copied, so the caller's own need not outlive the call; null brings back the
// library's functions.
void InstallPartnerCalls(const PartnerCalls* calls) { gPartnerCalls = calls ? *calls : PartnerCalls{}; }

i32 CallInitIAC(const char* signature, HWND window) {
  i32 result = gPartnerCalls.initIAC ? gPartnerCalls.initIAC(signature, window) : InitIACForWindow(signature, window);
  gPartnersBound = true;  // whatever the result, the exit unregisters
  // A new binding has greeted nobody yet, so no BYE is due until HOLA has been sent.
  gGreetingSent = false;
  return result;
}

void CallEndIAC() {
  if (!gPartnersBound) return;
  // Cleared before the call, so that a second exit path arriving here returns at once.
  gPartnersBound = false;
  NoteStartupStep("EndIAC");
  if (gPartnerCalls.endIAC) {
    gPartnerCalls.endIAC();
  } else {
    EndIAC();
  }
}

void CallSendGreeting(const char* code) {
  NoteStartupStep(code);
  if (std::strcmp(code, "HOLA") == 0) gGreetingSent = true;
  // Three letters are compared because the exit sends BYE with a trailing space, while HOLA has to
  // match whole.
  if (std::strncmp(code, "BYE", 3) == 0) gGreetingSent = false;
  if (gPartnerCalls.sendGreeting) {
    gPartnerCalls.sendGreeting(code);
  } else {
    SendGreetingToAll(code);
  }
}

i32 CallAddFriends(i16 volume, i32 folder) {
  return gPartnerCalls.addFriends ? gPartnerCalls.addFriends(volume, folder) : AddFriends(volume, folder);
}

i32 IsPartnerGreetingSent() { return gGreetingSent; }

void NoteStartupStep(const char* step) {
  if (!gSteps.empty()) gSteps += ",";
  gSteps += step;
}
const char* GetStartupSteps() { return gSteps.c_str(); }
void ClearStartupSteps() { gSteps.clear(); }

void LoadCompassLetters() {
  for (i16 i = 0; i < 4; ++i) {
    char text[256];
    GetMessageString((i16)(kMsgCompassLetterN + i), text);
    // An empty message leaves that compass letter as it was.
    if (text[0]) SetCompassLetter(i, text[0]);
  }
}

// The folder must be known before the partners are bound, and the binding before the settings are
// loaded. Failures up to the folder check return with no partner bound; later ones leave a binding
// that the exit has to give back.
i32 CommonInit() {
  NoteStartupStep("CommonInit");
  LoadCompassLetters();
  InitCharacterTables();
  if (AllocateEmergencyReserve() != 0) return -1;
  char path[MAX_PATH + 2];
  DirRef folder = kNoDirRef;
  i32 status = GetProgramFolderPath(path, sizeof path);
  // The program's own folder may be on a server: the user started it there.
  if (status == 0 && path[0] == '\\' && path[1] == '\\') TrustNetworkPath(path);
  // This call reports success as 1, unlike its neighbours, so its result is turned into a status.
  if (status == 0 && GetIDFromDirectory(&folder, path, 1) != 1) status = -1;
  if (status != 0) {
    StopBox("hgetvol() failed.");
    return status;
  }
  SetProgramFolder(GetPathVolume(path), folder);
  LoadDecimalSeparator();
  StartLayerControl();
  NoteStartupStep("InitIAC");
  // MainWindow is null until NoteMainWindow has run, so the window has to be noted before this
  // stage.
  i32 bound = CallInitIAC("VLD1", MainWindow);
  NoteCommonInitDone();
  if (bound == kIACNoMemory) {
    StopBox("Out of memory");
    return kIACNoMemory;
  }
  // A missing library or procedure is told but does not end the start, and neither do the other
  // errors below; running out of memory, handled above, does.
  if (bound == kIACLibraryMissing) StopBox("OSKE_32.DLL is not available.");
  if (bound == kIACRegisterMissing) StopBox("OSKE_32.DLL proc was not available.");
  if (bound != 0 && bound != kIACLibraryMissing && bound != kIACRegisterMissing) {
    char text[64];
    std::snprintf(text, sizeof text, "InitIAC returned error %ld", (long)bound);
    StopBox(text);
  }
  // Three characters are a bare drive root such as C:\, and the program refuses to run from there.
  if (std::strlen(path) == 3) {
    char text[256];
    StopBox(GetMessageString(kMsgTopLevelFolder, text));
    return -1;
  }
  // A single user is assumed for this first load of the settings; CommonInit2 settles the real
  // user and loads them again.
  SetSingleUser();
  LoadSettings();
  InitBufferedFileCache();
  // The selection, the search collection and the intersection list exist
  // from here on: a partner's first request and the first drawing read them.
  if (CreateObjectLists() != 0 || CreateUndoList() != 0) {
    ReportTechError("CommonInit()", "MyNewHandle()", 0);
    return -1;
  }
  // The flags are reset before the file is read and applied after it. The menu test below needs
  // the value just read.
  ResetConfigFlags();
  ReadConfigFile();
  ApplyConfigFlags();
  if (gConfig.dodoDarMenu) InstallDodoDarMenu();
  return 0;
}

i32 CommonInit2() {
  NoteStartupStep("CommonInit2");
  char name[256];
  GetMessageString(kUsersFolderMessage, name);
  i32 status = 0;
  // What the start mends from here to the end of the maps' load is told in one box.
  BeginLoadMends();
  // A set-up, stop or resume of multi-user mode that a crash stopped is taken back first: USERS decides the mode.
  MendStoppedMultiUserSetUp();
  MendStoppedModeSwitch();
  // The users folder decides the mode: when it exists someone has to be picked, otherwise one user
  // is made up from the message strings.
  if (FolderExists(ProgramVolume(), ProgramFolder(), name)) {
    MendHalfMadeUsers();
    status = BeginAdministration();
    if (status == 0) status = PickUser();
    if (status != 0) return status;
  } else {
    SetSingleUser();
    GetMessageString(kUserNameMessage, name);
    // The precisions cut the name to 31 characters and the code below to 4.
    std::snprintf(EditCurrentUser().header.name, sizeof CurrentUser.header.name, "%.31s", name);
    EditCurrentUser().header.password[0] = 0;
    GetMessageString(kUserCodeMessage, name);
    std::snprintf(EditCurrentUser().header.code, sizeof CurrentUser.header.code, "%.4s", name);
  }
  // Cleared before the walk, so that a reference from an earlier user cannot pass for a folder
  // found now.
  EditCurrentUser().viewsFolder = EditCurrentUser().searchesFolder = EditCurrentUser().mapFolder = 0;
  status = ForEachItemInFolder(CurrentUser.volume, CurrentUser.folder, nullptr, NoteUserFolder, nullptr);
  if (status != 0) {
    ReportTechError("CommonInit2()", "ForEachItemInFolder()", status);
    return status;
  }
  // Access 3 uses the folder name of message 576, other levels that of 554.
  const i16 mapFolderName = UserAccess() == 3 ? 576 : 554;
  const struct {
    i16 message;
    DirRef* ref;
  } userFolders[] = {
      {552, &EditCurrentUser().viewsFolder},
      {553, &EditCurrentUser().searchesFolder},
      {mapFolderName, &EditCurrentUser().mapFolder}};
  // Runs after the walk, which has already filled the references of the folders it found. The
  // first failure ends the start.
  for (const auto& f : userFolders) {
    status = AddUserFolderIfMissing(GetMessageString(f.message, name), f.ref);
    if (status != 0) return status;
  }
  // The references are dropped here; the calls are made so that the folders exist.
  for (i16 message : {kViewsFolderMessage, kMsgFriendsFolder, kMsgCDMapsFolder, kMsgExtraMapsFolder}) {
    DirRef ref = kNoDirRef;
    status = AddVELDRANFolderIfMissing(GetMessageString(message, name), &ref);
    if (status != 0) return status;
  }
  // Loaded again now that the current user and the folders are settled.
  LoadSettings();
  SetUserReady(1);
  return 0;
}

// Friends are added before HOLA goes out, so that the greeting can reach them. The layers are
// loaded before the maps.
i32 InitPartnersAndMaps() {
  NoteStartupStep("InitPartnersAndMaps");
  char name[256];
  DirRef friends = kNoDirRef;
  // If this folder cannot be had, the friends are skipped, but the greeting and the maps still
  // follow.
  if (AddVELDRANFolderIfMissing(GetMessageString(kMsgFriendsFolder, name), &friends) == 0) {
    // A partner's two files that a crash left half-saved are put right before they are read.
    FinishFriendMenuJournal();
    i32 status = CallAddFriends(ProgramVolume(), friends);
    if (status != 0) return status;
  }
  CallSendGreeting("HOLA");
  SetWatchCursor();
  // Both report success as nonzero; when the layers fail, the maps are not tried.
  if (!InitLayers() || !InitMaps()) return -1;
  SetMessageText("");
  SetWatchCursor();
  // An empty view means that none has been chosen: ResizedView refuses to scale it and
  // CommonShutdown does not store it as the entry view.
  SetCurrentView(EmptyWRect);
  SetPreviousView(EmptyWRect);
  return 0;
}

// Unites the bounds of the maps that are not universal: spans of 0 to 100 and 50 to 300 give 0 to
// 300. With no usable map the result is EmptyWRect.
WRect AllMapsExtent() {
  WRect extent = EmptyWRect;
  bool any = false;
  for (i32 i = 0; i < MapCount; ++i) {
    if (IsUniversalMap(i)) continue;
    WRect bounds = GetMapWRect(i);
    if (bounds.xMax <= bounds.xMin || bounds.yMax <= bounds.yMin) continue;  // no objects, or no walk
    // The first bounds are taken as they are, so the empty start rectangle does not enter the
    // union.
    extent = any ? UnionWRect(extent, bounds) : bounds;
    any = true;
  }
  return extent;
}

// Returns false, with the focus point and view untouched, when no map gave an extent; the caller
// then has to choose a view another way.
bool ShowAllMapsExtent() {
  WRect extent = AllMapsExtent();
  if (EqualWRects(extent, EmptyWRect)) return false;
  SetFocusPoint(WRectCenter(extent.xMin, extent.yMin, extent.xMax, extent.yMax));
  SetViewWRect(extent, 1, 1, 0);
  return true;
}
