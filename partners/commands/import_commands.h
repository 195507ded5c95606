// Partners creating objects: IMPT hands over version 1 export text (or a
// file of it) for one map and gets the new objects' IDs back in OBID; IMP2
// imports a file in any import format and answers IMP! with its status.
#pragma once
#include "toolbox/memory/status.h"

i32 HandleIMPT(const char* message);
// The rights an import a partner sent runs under: the sender's (start-up).
void InstallPartnerImportRights();
i32 HandleIMP2(const char* message);
