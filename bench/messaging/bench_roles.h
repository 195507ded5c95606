// The two processes of the round-trip benchmark: the timing side, which
// starts the echo side as a copy of the same program, and the echo side,
// which sends every message straight back. Both load OSKE_32.dll from the
// folder of the program.
#pragma once

#include <windows.h>

#include <string>

#include "tests/messaging/oske_binding.h"

constexpr char kTimingSignature[] = "BNA1";
constexpr char kEchoSignature[] = "BNB1";

// Window messages between the two sides.
constexpr UINT kBenchWakeup = WM_APP + 1;  // the library's wake-up
constexpr UINT kBarePing = WM_APP + 2;     // wParam: sequence number
constexpr UINT kEchoReady = WM_APP + 3;    // wParam: the echo side's window
constexpr UINT kEchoReport = WM_APP + 4;   // wParam: messages taken, lParam: out of order or corrupted
constexpr UINT kEchoStop = WM_APP + 5;     // the echo side reports and ends
// A bare round trip carrying one file each way: the timing side writes
// the file there and posts this, the echo side reads and removes it,
// writes the file back and posts it back; wParam: sequence number.
constexpr UINT kFilePing = WM_APP + 6;

// The folder of this program, with a trailing backslash.
std::string ProgramFolder();
// Loads OSKE_32.dll from the program's folder; false when it is missing.
bool LoadOske(OskeApi* api);
// A top-level window whose procedure counts nothing; the loops read the
// messages themselves.
HWND MakeBenchWindow(const char* title);
// The sequence number a benchmark message carries (its XTRA field), -1 when none.
int MessageSequence(const std::string& text);
// Takes the signature's next message whole ("" when none).
std::string FetchWholeMessage(const OskeApi& oske, const char* signature);

// Times each call of a long message's file on both sides, once as the
// library makes them and once as one file written, then read and removed,
// and prints the table.
void PrintFileSteps(int length, int rounds);

// The two files of a bare round trip that carries a file each way, in the
// message-files folder.
std::string FloorFilePath(bool toEcho);
// Writes the text as one file (created or emptied): true when all of it went.
bool WriteFloorFile(const std::string& path, const std::string& text);
// Reads the whole file and removes it as it closes: "" when it does not open.
std::string TakeFloorFile(const std::string& path);

// The echo side: registers, tells the timing window it is ready, answers
// until told to stop. Returns the process exit code.
int RunEchoSide(HWND timingWindow);
