// Scripted alerts for tests: while an AlertScript lives, every alert box is
// recorded instead of shown and answered from a queue (IDOK when the queue
// is empty), and every message-bar text is recorded. The alert flag is
// armed at the start, as the idle step does before a step.
//
// Every test executable registers NoSystemAlertBoxes (see
// no_alert_boxes.cpp), so a forgotten script fails the test instead of
// hanging on a real box.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "toolbox/alerts.h"
#include "toolbox/shell_hooks.h"

struct ShownAlert {
  i32 kind;
  std::string text;
  u32 buttons;
};

class AlertScript {
 public:
  AlertScript() {
    outer_ = current_;
    current_ = this;
    previousSink_ = InstallAlertSink(&AlertScript::Box);
    previousBar_ = InstallMessageBarSink(&AlertScript::Bar);
    SetUseAlertBox(1);
  }
  ~AlertScript() {
    InstallAlertSink(previousSink_);
    InstallMessageBarSink(previousBar_);
    SetUseAlertBox(1);
    current_ = outer_;
  }
  AlertScript(const AlertScript&) = delete;
  AlertScript& operator=(const AlertScript&) = delete;

  void Answer(i32 answer) { answers_.push_back(answer); }  // the next box's answer

  std::vector<ShownAlert> boxes;         // every box, in order
  std::vector<std::string> barTexts;     // every message-bar text, in order

 private:
  static i32 Box(i32 kind, const char* text, u32 buttons) {
    AlertScript* self = current_;
    self->boxes.push_back({kind, text ? text : "", buttons});
    if (self->answers_.empty()) return IDOK;
    i32 answer = self->answers_.front();
    self->answers_.pop_front();
    return answer;
  }
  static i32 Bar(const char* text) {
    current_->barTexts.push_back(text ? text : "");
    return 0;
  }

  static inline AlertScript* current_ = nullptr;
  AlertScript* outer_;
  AlertSink previousSink_;
  MessageBarSink previousBar_;
  std::deque<i32> answers_;
};

// Installed for a whole test executable: an alert outside any AlertScript
// fails the running test and is answered IDOK, never shown.
class NoSystemAlertBoxes : public ::testing::Environment {
 public:
  void SetUp() override { InstallAlertSink(&Unexpected); }
  void TearDown() override { InstallAlertSink(nullptr); }

 private:
  static i32 Unexpected(i32 kind, const char* text, u32 buttons) {
    ADD_FAILURE() << "unscripted alert " << kind << ": " << (text ? text : "");
    return IDOK;
  }
};
