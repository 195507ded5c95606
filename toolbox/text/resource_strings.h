// Texts from the program's string table. Item i of list L is string L + i:
// 25000 + n general messages, 10000 + n dialog texts and file filters,
// 1000 + n sort, merge and error-report texts.
#pragma once
#include "toolbox/memory/status.h"

enum : i32 {
  kResourceStringSize = 255,  // a caller's buffer holds at least this; 254 characters arrive at most
  kMessageList = 25000,
  kDialogTextList = 10000,
  kSortTextList = 1000,
  kNumberTextList = 1200,  // item 1: the decimal separator
};
enum : i16 {
  kSortingRunTextIndex = 1,  // list 1000: "Sorting '%s' from record %ld to record %ld."
  kMergingRunsTextIndex = 2,
  kDecimalSeparatorIndex = 1,
};

void GetIndString(char* buffer, i16 list, i16 index);      // string list + index (16-bit sum); beeps when empty
i32 GetIndStringQuiet(char* buffer, i16 list, i16 index);  // same without the beep; the characters loaded
char* GetMessageString(i16 n, char* buffer);  // message 25000 + n into buffer, or the first static buffer for null
char* GetMessageStringSecondBuffer(i16 n, char* buffer);  // same with the second static buffer
char* GetMessageStringThirdBuffer(i16 n, char* buffer);   // same with the third static buffer
