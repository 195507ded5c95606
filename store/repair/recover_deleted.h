// DodoDar 901: the deleted objects of a layer taken back into a new layer
// "<name> (undeleted)" on the same maps.
#pragma once
#include "store/tables/map_table.h"

extern const char kUndeletedSuffix[];  // " (undeleted)"

// The source layer chosen by the user (the shell's layer picker): 0 and
// its ID, or -1 when cancelled. Null: nothing is chosen.
typedef i32 (*PickLayerProc)(i32* layerID);
void InstallPickLayerProc(PickLayerProc pick);
PickLayerProc InstalledPickLayerProc();

// The recovery layer's name: the source cut to 19 characters and the suffix.
void MakeUndeletedLayerName(const char* source, char* out);

i32 RecoverDeletedObjects();
// Per layer file of the source layer; 0 or the first failure.
i32 RecoverDeletedObjectsInLayerFile(LayerFileRecord file, void* data);
i32 UndeletedCount();
