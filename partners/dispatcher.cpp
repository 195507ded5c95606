/*
 * Matches a message's MSSG code against one table and runs the handler in that row. Dispatching
 * reads the code, records the reply address and only then calls the handler, because handlers such
 * as the one for MENU use the sender's signature stored by the second step. The same table tells
 * whether a code is known and whether it changes the map, so the answers cannot drift apart.
 */
#include "partners/dispatcher.h"

#include <cstring>

#include "partners/friend_files.h"
#include "partners/greetings.h"
#include "partners/message_text.h"
#include "partners/partner_queries.h"
#include "partners/commands/delete_rename_commands.h"
#include "partners/commands/import_commands.h"
#include "partners/commands/layer_commands.h"
#include "partners/commands/layer_control.h"
#include "partners/commands/legend_command.h"
#include "partners/commands/map_commands.h"
#include "partners/commands/myod_command.h"
#include "partners/commands/search_command.h"
#include "partners/commands/show_command.h"
#include "partners/commands/zone_command.h"
#include "partners/commands/user_commands.h"
#include "partners/commands/view_commands.h"
#include "toolbox/glue/system_glue.h"

namespace {

// One table row. The code holds four characters and a NUL; shorter names are filled up with a
// blank, as in "BYE ".
struct IACCommand {
  char code[5];
  IACHandler handler;  // null: a handler of a later stage
  bool changesMap;
};

// Every code partners may send. The handlers not listed yet answer nothing.
const IACCommand kCommands[] = {
    {"ALRT", HandleALRT, false}, {"BYE ", HandleBYE, false},     {"CDMP", HandleCDMP, true},
    {"CPT?", HandleCPT, false},  {"CTRL", HandleCTRL, true},     {"DELO", HandleDELO, true},
    {"DLOV", HandleDLOV, true},  {"DRW+", HandleDRWPlus, false}, {"DRW-", HandleDRWMinus, true},
    {"FRWD", HandleFRWD, false}, {"GOTO", HandleGOTO, true},     {"HOLA", HandleHOLA, false},
    {"IMP2", HandleIMP2, true},  {"IMPT", HandleIMPT, true},     {"LGND", HandleLGND, false},
    {"MAP ", HandleMAP, true},     {"MCDM", HandleMCDM, false},       {"MENU", HandleMENU, false},
    {"MHIT", HandleMHIT, false}, {"MKOV", HandleMKOV, true},     {"MYOD", HandleMYOD, false},
    {"NAME", HandleNAME, false}, {"NBH?", HandleNBH, false},     {"OKHI", HandleOKHI, false},
    {"OVX?", HandleOVX, false},  {"QCDM", HandleMCDM, false},       {"RMAP", HandleRMAP, true},
    {"SHOW", HandleSHOW, true},  {"SLAT", HandleSLAT, true},     {"SRCH", HandleSRCH, false},
    {"TRNG", HandleTRNG, false},    {"USR?", HandleUSR, false},     {"VER?", HandleVER, false},
    {"VEW?", HandleVEW, false},  {"VIEW", HandleVIEW, true},
};

// The length test comes first so that memcmp has four bytes to read and a longer code cannot match
// by its start: "BYE" without its blank and "MENUS" both give null.
const IACCommand* FindCommand(const char* code) {
  if (!code || strlen(code) != 4) return nullptr;
  for (const IACCommand& command : kCommands) {
    if (memcmp(command.code, code, 4) == 0) return &command;
  }
  return nullptr;
}

}  // namespace

IACHandler FindIACHandler(const char* code) {
  const IACCommand* command = FindCommand(code);
  return command ? command->handler : nullptr;
}

// Tests the row, not its handler, so a row with a null handler would still count as known.
i32 IsKnownIACCode(const char* code) { return FindCommand(code) ? 1 : 0; }

i32 DispatchIACMessage(const char* message) {
  SetWatchCursor();
  char code[kIACKeyLength + 1] = "";
  if (GetIACParam(message, "MSSG", code, kIACKeyLength, 1) != 0) return kFailed;
  if (TakeReplyAddress(message) != 0) return kFailed;
  IACHandler handler = FindIACHandler(code);
  if (handler) handler(message);
  return 0;
}

i32 IsMapChangingMessage(const char* message) {
  if (!message) return 0;
  char code[kIACKeyLength + 1] = "";
  // The last argument is 0 here but 1 when dispatching: a missing MSSG just means no and is not
  // reported.
  if (GetIACParam(message, "MSSG", code, kIACKeyLength, 0) != 0) return 0;
  const IACCommand* command = FindCommand(code);
  return command && command->changesMap ? 1 : 0;
}

i32 HandleMENU(const char* message) {
  // A failed check ends the command before a partner file or submenu is touched.
  if (CheckFriendVersion(message, 0) != 0) return kFailed;
  return SaveFriendMenu(message);
}

i32 HandleMHIT(const char*) { return 0; }
