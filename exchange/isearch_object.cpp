/*
 * Keeps one object reference, readable elsewhere through a const alias, which the callback
 * installed in the store sets back to no object.
 */
#include "exchange/isearch_object.h"

#include "store/records/object_bounds.h"

namespace {

struct ISearchStateRec {
  ObjectRef object;
};

ISearchStateRec gISearch = {{-1, -1, -1}};

}  // namespace

const ObjectRef& ISearchObject = gISearch.object;

void NoteISearchObject(const ObjectRef& object) { gISearch.object = object; }

void ResetISearchObject() { gISearch.object = NoObjectRef(); }

void InstallISearchObjectReset() { InstallObjectGeometryReadProc(&ResetISearchObject); }
