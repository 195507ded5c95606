// Greeting and farewell between the program and its partners (HOLA, OKHI,
// "BYE "), the version check of a greeting, starting a partner's program,
// and bringing the program's own window forward.
#pragma once
#include "partners/friend_list.h"
#include "partners/message_text.h"
#include "toolbox/memory/status.h"

// HOLA, OKHI or "BYE " to the target, or with none to every running partner
// (HOLA also to the well-known signatures that are no partners yet). 0, or
// the first send error.
i32 SendGreeting(const char* code, const char* target);
// The code to every running partner; a failing partner does not keep the
// later ones from it. 0, or the first send error.
i32 BroadcastToFriends(const char* code, const IACParam* params);

// The greeting handlers of the dispatcher.
i32 HandleHOLA(const char* message);
i32 HandleOKHI(const char* message);
i32 HandleBYE(const char* message);

// 0 when the message's VERS contains '2'; else -1, with report after the
// stop alert 25550 naming the sender.
i32 CheckFriendVersion(const char* message, i32 report);

// Starts the partner's program with its document. 0 started; 1 the user
// cancelled a question; -1 it cannot be started.
i32 LaunchPartnerApp(const FriendRecord& partner);
// The partner program start itself, for tests: application, command line
// and start folder; 0 started.
typedef i32 (*PartnerStarter)(const char* application, char* commandLine, const char* folder);
PartnerStarter InstallPartnerStarter(PartnerStarter starter);  // null: CreateProcess

// Brings the top-level window of class "VELDRAN" forward, with its last
// active pop-up.
void BringMainWindowToFront();
