// Message numbers (25000 + n) of the standard and CD maps.
#pragma once
#include "toolbox/memory/status.h"

constexpr i16 kMsgMiscellaneousLayer = 540;
constexpr i16 kMsgMiscellaneousBase = 541;
constexpr i16 kMsgMajorRoadsLayer = 542;
constexpr i16 kMsgMajorRoadsBase = 543;
constexpr i16 kMsgBlockGroupsLayer = 544;
constexpr i16 kMsgBlockGroupsBase = 545;
constexpr i16 kMsgAddingCDMaps = 619;
constexpr i16 kMsgUnsafeIndexEntry = 860;
constexpr i16 kMsgAddDriveMaps = 861;
constexpr i16 kMsgIndexLineTooLong = 862;
constexpr i16 kMsgCDMapsFolder = 618;
