// A count of the writes every buffered file has taken since start-up:
// results computed from file contents stay valid while it is unchanged.
#pragma once
#include "toolbox/memory/status.h"

u32 CountBufferedWrites();
