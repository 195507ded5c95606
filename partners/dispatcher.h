// The partner command dispatcher: reads the header keys of a received
// message, remembers whom to answer (ReplySignature, ReplyXTRA) and calls
// the one handler its four-byte code names.
#pragma once
#include "toolbox/memory/status.h"

// A command handler: the received text; 0 or a negative status.
typedef i32 (*IACHandler)(const char* message);

// -1 when MSSG or SIGN is missing (the missing-key box names it), else 0
// whatever the handler returned. Unknown codes do nothing.
i32 DispatchIACMessage(const char* message);
// 1 when the message's code is one of the fourteen that change the map;
// 0 otherwise, also for null and for a message without MSSG.
i32 IsMapChangingMessage(const char* message);

// The handler of a code (exactly four bytes, case and blanks count); null
// for an unknown code.
IACHandler FindIACHandler(const char* code);
// 1 when the code is in the command table.
i32 IsKnownIACCode(const char* code);

// This program's own requests coming back: MENU stores the sender's menu
// after a quiet version check; MHIT is accepted and ignored.
i32 HandleMENU(const char* message);
i32 HandleMHIT(const char* message);
