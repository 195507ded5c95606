// NBH?: a zone of a radius around one of the program's objects (a circle
// around a point, the envelope polygon around a polyline or polygon) made
// as an object on the partner's layer and map and answered by its object
// line. Asked again with the zone's ID, an unchanged zone stays and a
// changed one is made again under that ID.
#pragma once
#include "toolbox/memory/status.h"

// The largest radius asked for, in miles.
constexpr float kLargestZoneRadius = 12500.0f;

i32 HandleNBH(const char* message);
