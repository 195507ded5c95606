/*
 * Keeps the main window and the message-bar sink in two variables, both null at first; installing
 * a sink returns the previous one for restoring, and showing text without a sink gives 0.
 */
#include "toolbox/glue/shell_hooks.h"
#include "toolbox/glue/hook_records.h"

namespace {
HWND gMainWindow = nullptr;
MessageBarSink gMessageBarSink = nullptr;
}  // namespace

void SetMainWindow(HWND window) { gMainWindow = window; }

HWND GetMainWindow() { return gMainWindow; }

MessageBarSink InstallMessageBarSink(MessageBarSink sink) {
  MessageBarSink previous = gMessageBarSink;
  gMessageBarSink = sink;
  return previous;
}

i32 ShowInMessageBar(const char* text) { return gMessageBarSink ? gMessageBarSink(text) : 0; }
MessageBarSink InstalledMessageBarSink() { return gMessageBarSink; }
HOOK_SLOT_ENTRY(MessageBarSink, InstalledMessageBarSink(), InstallMessageBarSink(nullptr))
