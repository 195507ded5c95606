#include "store/tables/object_lists.h"

i32 RenumberSelectedObject(i32, i32, i32, i32, i32, i32) { return noErr; }

i32 RenumberCollectedObject(i32, i32, i32, i32, i32, i32) { return noErr; }

i32 IsObjectSelected(i32, i32, i32) { return 0; }

i32 RemoveSelectedObject(i32, i32, i32, i32) { return noErr; }

i32 FindCollectedObject(i32, i32, i32) { return -1; }

i32 UncollectObject(i32, i32, i32) { return noErr; }

i32 IsObjectIntersected(i32, i32, i32) { return 0; }

i32 RemoveIntersectedObject(i32, i32, i32) { return noErr; }

void RemoveAllSelectedObjects() {}
