/*
 * Copies the text into a local buffer, adds the matching note if there is one, and clears the
 * notes before alerting.
 */
#include "toolbox/memory/file_alerts.h"

#include <cstdio>

#include "toolbox/memory/alerts.h"
#include "toolbox/memory/failed_files.h"

void StopAlertNamingFile(const char* text, const char* callee) {
  char shown[kFailedFileTextSize + 512];
  std::snprintf(shown, sizeof shown, "%s", text);
  FailedFile failed;
  if (FindFailedFile(callee, &failed)) AppendFailedFileLines(failed, shown, sizeof shown);
  ForgetFailedFiles();
  StopAlert(shown);
}
