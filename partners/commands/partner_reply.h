// Answering the partner whose request is being handled.
#pragma once
#include "partners/message_text.h"
#include "toolbox/memory/status.h"

// Sends the reply code with the parameters (ended by an empty key) to
// ReplySignature as the program; send failures are reported there.
i32 ReplyToPartner(const char* code, const IACParam* params);
