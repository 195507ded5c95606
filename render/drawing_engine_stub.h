// The drawing engine's calls that the shell makes, and the least form of
// printer set-up, which comes with printing: no printer settings are kept.
#pragma once
#include "render/draw_state.h"
#include "render/map_images.h"
#include "render/overlays.h"
#include "toolbox/memory/status.h"

void PrintSetup(i16 mode);
