// Answers the message boxes of this process from a second thread and keeps
// what they said ("title|text"), so library boxes never block a test.
#pragma once

#include <string>
#include <vector>

void StartBoxWatcher();
// The boxes answered since the last call, oldest first.
std::vector<std::string> TakeAnsweredBoxes();
