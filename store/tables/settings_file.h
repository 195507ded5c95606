// SETTING2.VDN: the settings block saved whole in the user's folder, loaded
// at start-up with its run state reset, and the save-all step of quitting.
#pragma once
#include "toolbox/files/file_types.h"

constexpr char kSettingsFile[] = "SETTING2.VDN";
constexpr char kOldSettingsFile[] = "SETTINGS.VDN";

// Reads the folder's SETTING2.VDN into the settings block. A file of the
// wrong size is ignored (and deleted when the folder is the user's own).
// Both out flags are 1 when nothing was read, else 0. Every text field is
// ended within its field and both saved views are re-pointed at this run's
// VIEWS folders.
i32 ReadSettingsFile(VolumeIndex volume, DirRef folder, i32* notRead, i32* usedDefaults);
// The user's settings (else, for an ordinary user, the program folder's),
// then the run-state resets, then the defaults when nothing was read.
void LoadSettings();
// Writes the block as the user's SETTING2.VDN, replacing the old file only
// once the new one is written; alerts on failure.
i32 SaveSettings();
// Flushes the buffered files, saves the settings and the layer list; each
// step's failure is reported by it and does not stop the later steps. 0, or
// the first step's failure.
i32 SaveAllState();
