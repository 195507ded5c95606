// Technical-error reports: one call where a failure happens names the
// reporting function, the function that failed (each written with "()")
// and the code, and turns them into a stop alert. Memory failures show the
// out-of-memory message instead and release the emergency reserve.
#pragma once
#include "resources/message_numbers.h"
#include "toolbox/memory/memory.h"

enum : i32 {
  kTechErrorTextSize = 512,  // room for any report text
  kEmergencyReserveSize = 35000,
  kTechErrorFormatList = 1000,  // item 3: "... %s returned %ld in %s."
};

// The emergency reserve: held from start-up until the first out-of-memory report.
i32 AllocateEmergencyReserve();  // allocates it unless it is held; 0, or memFullErr
Handle GetEmergencyReserve();    // the reserve, or 0 once released

i32 IsMemoryFailure(const char* callee, i32 code);  // 1 for code memFullErr or one of the six allocation callees
void FormatTechError(const char* caller, const char* callee, i32 code, char* out,
                     i32 outSize);  // builds the report text
void ReportTechError(const char* caller, const char* callee,
                     i32 code);  // builds the report and shows it as a stop alert
void ReportTechErrorForFile(const char* caller, const char* callee, i32 code,
                            const char* fullPath);  // the same, then "File:" and the path on lines of their own
