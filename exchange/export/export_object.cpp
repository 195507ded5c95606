#include "exchange/export/export_object.h"

// The exporters are not in yet: no text, and a status that says so.
Handle ExportObjectToHandle(i32, i32, i32, i16, i32* status) {
  if (status) *status = -1;
  return nullptr;
}
