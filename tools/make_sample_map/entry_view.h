// The sample map's entry view: the program opens on the 48 contiguous states
// (and the District of Columbia), not on the whole world, where the
// country is a speck beside the Pacific islands and Alaska.
#pragma once

#include <vector>

#include "geometry/world_coords.h"
#include "store/tables/settings_block.h"
#include "tools/us_atlas/topojson.h"

// The scale the entry view is saved with; counties appear only below
// 1:8,000,000, so the first picture draws the states alone.
constexpr i32 kSampleEntryScale = 20000000;

// 1 for a state of the contiguous 48 or the District of Columbia, by its
// two-digit census code: Alaska (02), Hawaii (15) and the territories
// (60 and above) are left out.
i32 IsContiguousState(const AtlasFeature& state);

// The bounds of the contiguous states' points in world units, grown by a
// fiftieth of each side so no coast touches the window's edge; EmptyWRect
// when there is none.
WRect ContiguousStatesRect(const std::vector<AtlasFeature>& states);

// A chosen view (a scale above 0) of rect on the map: start-up goes there
// and shutdown keeps it, whatever the last view was.
SettingsView MakeSampleEntryView(const char* viewName, const char* mapName, WRect rect);
