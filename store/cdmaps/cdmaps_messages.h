// Message numbers (25000 + n) of the standard and CD maps.
#pragma once
#include "resources/message_numbers.h"
#include "toolbox/memory/status.h"

