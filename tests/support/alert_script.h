// Scripted answers for tests: while an AlertScript lives, every alert box
// is recorded instead of shown and answered from a queue (IDOK when the
// queue is empty), every message-bar text is recorded, and every dialog of
// the runner runs for real from its template, driven by the steps queued
// with Dialog() and recorded with what it showed. The alert flag is armed
// at the start, as the idle step does before a step.
//
// Every test executable registers NoSystemAlertBoxes (see
// no_alert_boxes.cpp), so a forgotten script fails the test instead of
// hanging on a real box or dialog.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/memory/alerts.h"
#include "toolbox/dialogs/answer_seam.h"
#include "toolbox/glue/shell_hooks.h"

struct ShownAlert {
  i32 kind;
  std::string text;
  u32 buttons;
};

// One dialog as it was shown: its texts once set up (^0-^3 substituted and
// the call after set-up done) and when it ended.
struct ShownDialog {
  i16 templateNumber = 0;
  std::string title;
  std::map<int, std::string> shownTexts;  // item number -> text at the first step
  std::map<int, std::string> endTexts;    // item number -> text as it ended
  i32 endCode = 0;
  bool ended = false;
};

// The steps of one dialog, in order.
class DialogAnswers {
 public:
  explicit DialogAnswers(i16 templateNumber) : templateNumber_(templateNumber) {}
  DialogAnswers& Click(i16 item) { return Add({kStepClick, item, 0, nullptr, nullptr, nullptr}); }
  DialogAnswers& Type(i16 item, const std::string& text) {
    texts_.push_back(std::make_unique<std::string>(text));
    return Add({kStepType, item, 0, texts_.back()->c_str(), nullptr, nullptr});
  }
  DialogAnswers& Key(i32 virtualKey) { return Add({kStepKey, 0, virtualKey, nullptr, nullptr, nullptr}); }
  DialogAnswers& Char(char c) { return Add({kStepChar, 0, (u8)c, nullptr, nullptr, nullptr}); }
  DialogAnswers& Select(i16 item, i32 row) { return Add({kStepSelect, item, row, nullptr, nullptr, nullptr}); }
  DialogAnswers& End(i32 code) { return Add({kStepEnd, 0, code, nullptr, nullptr, nullptr}); }
  DialogAnswers& Call(std::function<void(HWND)> fn) {
    calls_.push_back(std::make_unique<std::function<void(HWND)>>(std::move(fn)));
    return Add({kStepCall, 0, 0, nullptr, &DialogAnswers::RunCall, calls_.back().get()});
  }

  i16 templateNumber() const { return templateNumber_; }
  bool Next(DialogStep* step) {
    if (next_ >= steps_.size()) return false;
    *step = steps_[next_++];
    return true;
  }

 private:
  DialogAnswers& Add(const DialogStep& step) {
    steps_.push_back(step);
    return *this;
  }
  static void RunCall(HWND dialog, void* context) { (*(std::function<void(HWND)>*)context)(dialog); }

  i16 templateNumber_;
  std::vector<DialogStep> steps_;
  size_t next_ = 0;
  std::vector<std::unique_ptr<std::string>> texts_;
  std::vector<std::unique_ptr<std::function<void(HWND)>>> calls_;
};

// A file dialog as the program asked for it, and the answer to give.
struct FileDialogShown {
  i16 templateNumber;
  bool isSave;
  bool explorerForm;
  std::vector<std::string> filters;  // description, pattern, description, ...
  i32 filterIndex;
  std::string defaultExtension;
  std::string initialName;
};
struct FileDialogAnswerScript {
  i16 templateNumber;  // the template asked for (T or T + 50)
  bool choose;
  std::string path;
  i32 filterIndex;  // 0: the one preselected
  i32 typeIndex;
};

inline std::map<int, std::string> ReadDialogTexts(HWND dialog) {
  std::map<int, std::string> texts;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char text[1024];
    GetWindowTextA(child, text, sizeof text);
    int id = GetDlgCtrlID(child);
    if (!texts.count(id)) texts[id] = text;
  }
  return texts;
}

class AlertScript {
 public:
  AlertScript() {
    outer_ = current_;
    current_ = this;
    AnswerSeam seam = {&AlertScript::Box, &AlertScript::Step, &AlertScript::Ended, &AlertScript::File};
    previousSeam_ = InstallAnswerSeam(&seam);
    previousBar_ = InstallMessageBarSink(&AlertScript::Bar);
    SetUseAlertBox(1);
  }
  ~AlertScript() {
    for (auto& pending : fileAnswers_) {
      ADD_FAILURE() << "scripted file dialog " << pending.templateNumber << " was never shown";
    }
    for (auto& pending : answers_) {
      ADD_FAILURE() << "scripted dialog " << pending->templateNumber() << " was never shown";
    }
    InstallAnswerSeam(&previousSeam_);
    InstallMessageBarSink(previousBar_);
    SetUseAlertBox(1);
    current_ = outer_;
  }
  AlertScript(const AlertScript&) = delete;
  AlertScript& operator=(const AlertScript&) = delete;

  void Answer(i32 answer) { boxAnswers_.push_back(answer); }  // the next box's answer
  // The steps of the next dialog to be shown, which must be this template.
  DialogAnswers& Dialog(i16 templateNumber) {
    answers_.push_back(std::make_unique<DialogAnswers>(templateNumber));
    return *answers_.back();
  }

  // The answer to the next file dialog, which must run with this template.
  void ChooseFile(i16 templateNumber, const std::string& path, i32 filterIndex = 0, i32 typeIndex = 0) {
    fileAnswers_.push_back({templateNumber, true, path, filterIndex, typeIndex});
  }
  // A run stopped part-way (a write refused) never reaches the dialogs
  // scripted after the stop: their answers are dropped unshown.
  void ForgetUnshown() {
    fileAnswers_.clear();
    answers_.clear();
  }
  void CancelFile(i16 templateNumber, i32 filterIndex = 0) {
    fileAnswers_.push_back({templateNumber, false, "", filterIndex, -1});
  }

  std::vector<FileDialogShown> files;  // every file dialog, in order
  std::vector<ShownAlert> boxes;       // every box, in order
  std::vector<std::string> barTexts;   // every message-bar text, in order
  std::vector<ShownDialog> dialogs;    // every dialog, in the order shown

 private:
  struct Running {
    std::unique_ptr<DialogAnswers> answers;
    size_t shown;
  };

  static i32 Box(i32 kind, const char* text, u32 buttons) {
    AlertScript* self = current_;
    self->boxes.push_back({kind, text ? text : "", buttons});
    if (self->boxAnswers_.empty()) return IDOK;
    i32 answer = self->boxAnswers_.front();
    self->boxAnswers_.pop_front();
    return answer;
  }
  static i32 File(const FileDialogRequest* request, char* path, i32* filterIndex, i32* typeIndex) {
    AlertScript* self = current_;
    FileDialogShown shown{request->templateNumber, request->isSave != 0,      request->explorerForm != 0, {},
                          request->filterIndex,    request->defaultExtension, request->initialName};
    for (const char* p = request->filters; *p; p += strlen(p) + 1) shown.filters.push_back(p);
    self->files.push_back(shown);
    if (self->fileAnswers_.empty()) {
      ADD_FAILURE() << "unscripted file dialog " << request->templateNumber;
      return 0;
    }
    FileDialogAnswerScript answer = self->fileAnswers_.front();
    self->fileAnswers_.pop_front();
    EXPECT_EQ(answer.templateNumber, request->templateNumber) << "file dialog template";
    if (answer.filterIndex) *filterIndex = answer.filterIndex;
    if (!answer.choose) return 0;
    snprintf(path, 256, "%s", answer.path.c_str());
    *typeIndex = answer.typeIndex;
    return 1;
  }
  static i32 Bar(const char* text) {
    current_->barTexts.push_back(text ? text : "");
    return 0;
  }
  static i32 Step(HWND dialog, i16 templateNumber, DialogStep* step) {
    AlertScript* self = current_;
    auto it = self->running_.find(dialog);
    if (it == self->running_.end()) {
      ShownDialog shown;
      shown.templateNumber = templateNumber;
      char title[256];
      GetWindowTextA(dialog, title, sizeof title);
      shown.title = title;
      shown.shownTexts = ReadDialogTexts(dialog);
      self->dialogs.push_back(shown);
      Running running{nullptr, self->dialogs.size() - 1};
      if (self->answers_.empty()) {
        ADD_FAILURE() << "unscripted dialog " << templateNumber;
      } else if (self->answers_.front()->templateNumber() != templateNumber) {
        ADD_FAILURE() << "dialog " << templateNumber << " shown where dialog "
                      << self->answers_.front()->templateNumber() << " was scripted";
      } else {
        running.answers = std::move(self->answers_.front());
        self->answers_.pop_front();
      }
      it = self->running_.emplace(dialog, std::move(running)).first;
    }
    if (!it->second.answers) return 0;
    if (it->second.answers->Next(step)) return 1;
    ADD_FAILURE() << "dialog " << templateNumber << " still open after its scripted steps";
    return 0;
  }
  static void Ended(HWND dialog, i16 templateNumber, i32 endCode) {
    AlertScript* self = current_;
    auto it = self->running_.find(dialog);
    size_t index;
    if (it == self->running_.end()) {
      // Ended before its first step (an init callback that ends it).
      ShownDialog shown;
      shown.templateNumber = templateNumber;
      self->dialogs.push_back(shown);
      index = self->dialogs.size() - 1;
    } else {
      index = it->second.shown;
      self->running_.erase(it);
    }
    ShownDialog& shown = self->dialogs[index];
    shown.endTexts = ReadDialogTexts(dialog);
    shown.endCode = endCode;
    shown.ended = true;
  }

  static inline AlertScript* current_ = nullptr;
  AlertScript* outer_;
  AnswerSeam previousSeam_;
  MessageBarSink previousBar_;
  std::deque<i32> boxAnswers_;
  std::deque<FileDialogAnswerScript> fileAnswers_;
  std::deque<std::unique_ptr<DialogAnswers>> answers_;
  std::map<HWND, Running> running_;
};

// Installed for a whole test executable: an alert or dialog outside any
// AlertScript fails the running test; the alert is answered IDOK and the
// dialog ended as Esc would end it, never left waiting.
class NoSystemAlertBoxes : public ::testing::Environment {
 public:
  void SetUp() override {
    AnswerSeam seam = {&Unexpected, &UnexpectedDialog, nullptr, &UnexpectedFile};
    InstallAnswerSeam(&seam);
  }
  void TearDown() override { InstallAnswerSeam(nullptr); }

 private:
  static i32 Unexpected(i32 kind, const char* text, u32 buttons) {
    ADD_FAILURE() << "unscripted alert " << kind << ": " << (text ? text : "");
    return IDOK;
  }
  static i32 UnexpectedFile(const FileDialogRequest* request, char*, i32*, i32*) {
    ADD_FAILURE() << "unscripted file dialog " << request->templateNumber;
    return 0;
  }
  static i32 UnexpectedDialog(HWND dialog, i16 templateNumber, DialogStep* step) {
    ADD_FAILURE() << "unscripted dialog " << templateNumber;
    return 0;
  }
};
