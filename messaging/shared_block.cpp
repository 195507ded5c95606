#include "messaging/shared_block.h"

// Initialised data in a section marked shared: the loader maps the same
// pages into every process that loads the library.
SharedBlock gShared __attribute__((section(".oskesh"), shared)) = {};
