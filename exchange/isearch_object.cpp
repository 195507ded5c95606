#include "exchange/isearch_object.h"

#include "store/records/object_bounds.h"

ObjectRef ISearchObject = {-1, -1, -1};

void ResetISearchObject() { ISearchObject = NoObjectRef(); }

void InstallISearchObjectReset() { InstallObjectGeometryReadProc(&ResetISearchObject); }
