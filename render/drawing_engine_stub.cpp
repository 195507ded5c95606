#include "render/drawing_engine_stub.h"

void PrintSetup(i16) {}
