// Binds OSKE_32.dll at run time by export name, as its partner programs do.
#pragma once

#include <windows.h>

#include <type_traits>

// Holds the library's functions as pointers that are null until Load fills them, so no call may
// come before it. Nothing here unloads the module; it stays for the life of the process.
struct OskeApi {
  HMODULE module = nullptr;
  // GetProcAddress checks no types. In a 32-bit WINAPI call the called function clears the stack,
  // so the parameters here must match the export exactly.
  LONG(WINAPI* Register)
  (const char*, HWND, const char*, LONG, const char*, const char*, const char*, UINT, WORD, LONG) = nullptr;
  LONG(WINAPI* ExpressRegistration)(const char*, HWND, LONG, const char*, const char*, WORD, LONG) = nullptr;
  LONG(WINAPI* Bye)(const char*) = nullptr;
  LONG(WINAPI* Send)(const char*, const char*, LONG, const char*, LONG) = nullptr;
  LONG(WINAPI* AppIsRunning)(const char*) = nullptr;
  LONG(WINAPI* GetNextMessageLength)(const char*) = nullptr;
  LONG(WINAPI* GetNextMessage)(const char*, char*, LONG) = nullptr;
  // The order is index, signature, buffer, length and offset. A null signature counts through the
  // messages of all receivers.
  LONG(WINAPI* Peek)(LONG, const char*, char*, LONG, LONG) = nullptr;
  LONG(WINAPI* DisplayOSKEEvents)() = nullptr;
  LONG(WINAPI* DisplayApps)() = nullptr;
  LONG(WINAPI* WaitMilliseconds)(LONG) = nullptr;
  LONG(WINAPI* SetWatchCursor)() = nullptr;
  LONG(WINAPI* InitCursor)() = nullptr;
  void(WINAPI* Increment)() = nullptr;
  void(WINAPI* Decrement)() = nullptr;

  // Loads the library and looks up all fifteen exports. True when all exist.
  bool Load(const char* path) {
    module = LoadLibraryA(path);
    if (!module) return false;
    // A missing export does not stop the lookup: the others are still bound, its own pointer stays
    // null, and module remains set although the result is false.
    bool all = true;
    // The reference parameter takes each pointer with its own type, which the cast then uses, so a
    // changed declaration above needs no change here.
    auto bind = [&](auto& slot, const char* name) {
      FARPROC proc = GetProcAddress(module, name);
      if (!proc) all = false;
      slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(reinterpret_cast<void*>(proc));
    };
    bind(Register, "OERegister");
    bind(ExpressRegistration, "OEExpressRegistration");
    bind(Bye, "OEBye");
    bind(Send, "OESendMessage");
    bind(AppIsRunning, "OEAppIsRunning");
    bind(GetNextMessageLength, "OEGetNextMessageLength");
    bind(GetNextMessage, "OEGetNextMessage");
    bind(Peek, "OEPeekMessage");
    bind(DisplayOSKEEvents, "OEDisplayOSKEEvents");
    bind(DisplayApps, "OEDisplayApps");
    bind(WaitMilliseconds, "OEWaitMilliseconds");
    bind(SetWatchCursor, "OESetWatchCursor");
    bind(InitCursor, "OEInitCursor");
    bind(Increment, "OEIncrement_gInMyRoutines");
    bind(Decrement, "OEDecrement_gInMyRoutines");
    return all;
  }

  // Registers like VELDRAN does: a plain wake-up message with 0 and 0.
  LONG RegisterWindow(const char* signature, HWND window, const char* folder, UINT wakeup) const {
    // The folder may be null. The last three values are the message the library sends as a wake-up
    // and its two parameters.
    return Register(signature, window, "TEST", 0, "TEST", nullptr, folder, wakeup, 0, 0);
  }
};
