/*
 * Cuts a compass prefix off the front of a typed name, asking the user first unless it matches the
 * prefix passed in; otherwise the whole text becomes the name.
 */
#include "shell/objects/directional_prefix.h"

#include <cstdio>
#include <cstring>

#include "render/name_texts.h"
#include "resources/resource.h"
#include "store/records/object_file.h"
#include "toolbox/dialogs/dialog_runner.h"

void SplitDirectionalPrefix(const char* fullName, char* prefix, char* name) {
  char found[8] = "";
  bool split = false;
  if (GetDirectionPrefix(fullName, found)) {
    size_t n = strlen(found);  // the prefix with its blank
    char bare[8];
    // Drops the trailing blank: for "NE " n is 3, bare becomes "NE" and the name starts at the
    // fourth character.
    snprintf(bare, sizeof bare, "%.*s", (int)(n > 0 ? n - 1 : 0), found);
    // The object's own prefix typed again needs no question.
    if (prefix[0] && _stricmp(bare, prefix) == 0) {
      split = true;
    } else {
      split = ShowAlert(kPrefixAlert, bare) == 1;
    }
    if (split) {
      snprintf(prefix, kObjectNameBufferSize, "%s", bare);
      snprintf(name, kObjectNameBufferSize, "%s", fullName + n);
      return;
    }
  }
  prefix[0] = 0;
  snprintf(name, kObjectNameBufferSize, "%s", fullName);
}
