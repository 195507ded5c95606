// The bridge to the 16-bit counterpart, a window of class OSKE_16 that
// serves 16-bit programs. Texts cross in two transfer files of the
// Windows folder; signatures cross as 32-bit numbers.
#pragma once

#include <windows.h>
#include <stdint.h>

constexpr UINT kBridgeMessage = WM_USER + 1;
constexpr WPARAM kBridgeAskRunning = 2;
constexpr WPARAM kBridgeTakeText = 3;
// A hung counterpart is given up on after these waits.
constexpr UINT kBridgeQueryTimeoutMs = 2000;
constexpr UINT kBridgeSendTimeoutMs = 5000;

// The top-level window of class "OSKE_16", or 0.
HWND Find16BitPartnerWindow();
// 1 when the counterpart answers that it runs the signature, else 0.
int IsRunningOn16BitSide(const char* signature);
// Writes the text into OSKE_16.PAS and asks the counterpart to take it.
// -1 when its window is missing or does not answer; 1002 when the
// transfer file cannot be written (nothing is asked then); else its answer.
int SendTo16BitSide(const char* signature, const char* text);
// Takes OSKE_32.PAS for the signature: queues its text and wakes the
// receiver. 1001 when the file is missing, empty or too big for memory;
// else the queuing result.
int TakeTransferFile(uint32_t signatureValue);
// The full path of a transfer file in the Windows folder.
void GetTransferFilePath(const char* name, char* out);
