// workflow_probe.exe: what the workflow tests read from the Wine desktop that
// a screenshot cannot tell them: the top-level windows with their titles,
// a window's controls with their texts and states, the message bar's line
// and the clipboard's formats. It runs in the program's Wine prefix and
// answers one command per line on standard input, each answer ending with a
// line "." so that one probe serves a whole workflow:
//   windows            visible top-level windows: hwnd pid class title rect
//   controls HWND      the window's descendants: hwnd id class visible enabled checked rect text
//   message            the text of VELDRAN's message bar
//   clipboard          the clipboard's formats, one number and name a line
//   pid HWND           the process of a window
//   client HWND        the window's client area in screen coordinates: left top right bottom
//   foreground         the window that has the keyboard: hwnd, and 1 when it is enabled
//   gui HWND           the input state of the window's thread: active, focus, capture and
//                      menu owner hwnds, and its GUI_* flags (menu mode, move or size)
//   quit
// Fields are separated by tabs; rects are screen coordinates left top right bottom.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Clean(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) out += (*p == '\t' || *p == '\n' || *p == '\r') ? ' ' : *p;
  return out;
}

std::string WindowText(HWND window) {
  char text[1024] = "";
  // WM_GETTEXT reaches another process's controls; the timeout keeps a hung
  // program from hanging the probe.
  DWORD_PTR result = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                      &result);
  text[sizeof text - 1] = 0;
  return Clean(text);
}

std::string ClassOf(HWND window) {
  char name[256] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

void PrintRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  std::printf("%ld\t%ld\t%ld\t%ld", r.left, r.top, r.right, r.bottom);
}

BOOL CALLBACK ListTopLevel(HWND window, LPARAM) {
  if (!IsWindowVisible(window)) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  std::printf("%llx\t%lu\t%s\t%s\t", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)), pid,
              ClassOf(window).c_str(), WindowText(window).c_str());
  PrintRect(window);
  std::printf("\n");
  return TRUE;
}

BOOL CALLBACK ListControl(HWND control, LPARAM) {
  std::string cls = ClassOf(control);
  int checked = -1;
  if (cls == "Button") {
    DWORD_PTR state = 0;
    SendMessageTimeoutA(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
    checked = static_cast<int>(state);
  }
  std::printf("%llx\t%d\t%s\t%d\t%d\t%d\t", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(control)),
              GetDlgCtrlID(control), cls.c_str(), IsWindowVisible(control) ? 1 : 0,
              IsWindowEnabled(control) ? 1 : 0, checked);
  PrintRect(control);
  std::printf("\t%s\n", WindowText(control).c_str());
  return TRUE;
}

HWND ParseWindow(const char* text) {
  return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(text, nullptr, 16)));
}

void PrintMessageBar() {
  HWND main = FindWindowA("VELDRAN", nullptr);
  HWND bar = main ? FindWindowExA(main, nullptr, "MessageClass", nullptr) : nullptr;
  if (bar) std::printf("%s\n", WindowText(bar).c_str());
}

void PrintClipboard() {
  if (!OpenClipboard(nullptr)) return;
  for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
    char name[256] = "";
    if (!GetClipboardFormatNameA(format, name, sizeof name)) std::snprintf(name, sizeof name, "standard");
    std::printf("%u\t%s\n", format, name);
  }
  CloseClipboard();
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  char line[512];
  while (std::fgets(line, sizeof line, stdin)) {
    line[std::strcspn(line, "\r\n")] = 0;
    const char* arg = std::strchr(line, ' ');
    arg = arg ? arg + 1 : "";
    if (std::strncmp(line, "windows", 7) == 0) {
      EnumWindows(ListTopLevel, 0);
    } else if (std::strncmp(line, "controls", 8) == 0) {
      EnumChildWindows(ParseWindow(arg), ListControl, 0);
    } else if (std::strncmp(line, "message", 7) == 0) {
      PrintMessageBar();
    } else if (std::strncmp(line, "clipboard", 9) == 0) {
      PrintClipboard();
    } else if (std::strncmp(line, "pid", 3) == 0) {
      DWORD pid = 0;
      GetWindowThreadProcessId(ParseWindow(arg), &pid);
      std::printf("%lu\n", pid);
    } else if (std::strncmp(line, "client", 6) == 0) {
      HWND window = ParseWindow(arg);
      RECT r{};
      GetClientRect(window, &r);
      POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
      MapWindowPoints(window, HWND_DESKTOP, corners, 2);
      std::printf("%ld\t%ld\t%ld\t%ld\n", corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    } else if (std::strncmp(line, "foreground", 10) == 0) {
      HWND window = GetForegroundWindow();
      std::printf("%llx\t%d\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
                  window && IsWindowEnabled(window) ? 1 : 0);
    } else if (std::strncmp(line, "gui", 3) == 0) {
      GUITHREADINFO info{};
      info.cbSize = sizeof info;
      DWORD thread = GetWindowThreadProcessId(ParseWindow(arg), nullptr);
      if (thread && GetGUIThreadInfo(thread, &info)) {
        auto h = [](HWND w) { return static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(w)); };
        std::printf("%llx\t%llx\t%llx\t%llx\t%lx\n", h(info.hwndActive), h(info.hwndFocus), h(info.hwndCapture),
                    h(info.hwndMenuOwner), info.flags);
      }
    } else if (std::strncmp(line, "quit", 4) == 0) {
      break;
    }
    std::printf(".\n");
    std::fflush(stdout);
  }
  return 0;
}
