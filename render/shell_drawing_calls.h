// One include for the drawing engine's calls that the shell makes.
#pragma once
#include "render/draw_state.h"
#include "render/map_images.h"
#include "render/overlays.h"
#include "toolbox/memory/status.h"
#include "render/output/print_job.h"  // PrintSetup
