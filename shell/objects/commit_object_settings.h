// Writing the working copy of the object settings dialog into the map's
// files: a new object created, an existing one rewritten in place or
// copied to a new record, with its undo record.
#pragma once
#include "store/records/object_id.h"
#include "store/tables/undo_record.h"
#include "toolbox/memory/memory.h"
#include "toolbox/memory/status.h"

// The undo area's layout for kinds 14 (object settings) and 15 (new object).
typedef UndoRecord SettingsUndoRecord;

struct ObjectEdit;

// 1 when done or nothing needed writing; -1 when the commit was refused
// (an ObjectID already on the target, a name the record cannot hold) or
// making the world points or selecting failed; else the failed write's
// status. ref names the object's record afterwards.
i16 CommitObjectSettings(ObjectEdit* edit, ObjectRef* ref, bool isNew, Handle screenPoints);
