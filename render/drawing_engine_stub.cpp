#include "render/drawing_engine_stub.h"
