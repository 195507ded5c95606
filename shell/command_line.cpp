#include "shell/command_line.h"

#include <cstring>

#include "toolbox/text/collation.h"

namespace {

// Copies [from, to) without surrounding quotes; 0 when it is too long.
bool TakePath(const char* from, const char* to, char* out) {
  if (to - from >= 2 && *from == '"' && to[-1] == '"') {
    ++from;
    --to;
  }
  size_t n = (size_t)(to - from);
  if (n > (size_t)kMaxCommandPath) return false;
  std::memcpy(out, from, n);
  out[n] = 0;
  return true;
}

}  // namespace

void ParseCommandLine(const char* text, CommandLineRequest* run) {
  run->path[0] = 0;
  if (!text || !*text) {
    run->kind = kInteractiveStart;
    return;
  }
  const char* end = text + std::strlen(text);
  const char* firstBlank = std::strchr(text, ' ');
  const char* from = nullptr;
  if (firstBlank && std::strncmp(text, "-t", 2) == 0) {
    run->kind = kFolderTreeRun;
    // Everything after the last blank, unless the folder is quoted (then it
    // may hold blanks of its own).
    const char* rest = firstBlank;
    while (*rest == ' ') ++rest;
    from = (*rest == '"' && end - rest >= 2 && end[-1] == '"') ? rest : std::strrchr(text, ' ') + 1;
  } else if (firstBlank && (CompareCollated(text, "-qm ", 2, 0) == 0 || CompareCollated(text, "-MCDM ", 2, 0) == 0)) {
    run->kind = kCDMapsRun;
    from = firstBlank;
    while (*from == ' ') ++from;
  } else {
    run->kind = kBatchImportRun;
    from = text;
  }
  if (!TakePath(from, end, run->path)) {
    run->kind = kRefusedCommandLine;
    run->path[0] = 0;
  }
}
