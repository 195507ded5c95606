// Esc polls of the long loops of searching and showing. Each poll is a trip
// to the message queue, so a loop looks once every 256 steps.
#pragma once
#include "toolbox/dialogs/abort_poll.h"

constexpr u32 kEscPollEvery = 256;

// True when this step polls and Esc (or a Ctrl key) was pressed.
inline bool EscPolled(u32* counter) { return ((*counter)++ % kEscPollEvery) == 0 && CheckCancelKeys(); }
