// A stand-in for the messaging library inside the test process: the
// binding's exports are answered from here, so what the partner core sends
// and fetches can be scripted and read back without other processes.
#pragma once
#include <windows.h>

#include <deque>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "partners/library_binding.h"
#include "partners/message_text.h"

// A message text from (key, value) fields, keys written as given.
inline std::string Fields(std::initializer_list<std::pair<std::string, std::string>> fields) {
  std::string text;
  for (const auto& field : fields) {
    if (!text.empty()) text += (char)kIACFieldSeparator;
    text += field.first + (char)kIACFieldSeparator + field.second;
  }
  return text;
}

// A request as a partner sends it: MSSG, SIGN, PSIG, XTRA, then the rest.
inline std::string Request(const std::string& code, const std::string& sign = "PART", const std::string& xtra = "",
                           std::initializer_list<std::pair<std::string, std::string>> more = {}) {
  std::string text = Fields({{"MSSG", code}, {"SIGN", sign}, {"PSIG", "PRTC"}, {"XTRA", xtra}});
  for (const auto& field : more)
    text += (char)kIACFieldSeparator + field.first + (char)kIACFieldSeparator + field.second;
  return text;
}

// The text with each separator shown as '|'.
inline std::string Shown(const std::string& text) {
  std::string shown = text;
  for (char& c : shown) {
    if (c == (char)kIACFieldSeparator) c = '|';
  }
  return shown;
}

struct SentMessage {
  std::string target;
  std::string text;
};

class FakeLibrary {
 public:
  FakeLibrary() {
    current_ = this;
    previous_ = InstallIACProcSource(&FakeLibrary::Lookup);
  }
  ~FakeLibrary() {
    InstallIACProcSource(previous_);
    current_ = nullptr;
  }
  FakeLibrary(const FakeLibrary&) = delete;
  FakeLibrary& operator=(const FakeLibrary&) = delete;

  std::set<std::string> running;       // signatures that run
  std::vector<SentMessage> sent;       // what OESendMessage was given
  std::deque<std::string> incoming;    // what waits for VLD1
  std::vector<std::string> missing;    // exports to look up as missing
  LONG sendAnswer = 0;                 // OESendMessage's answer
  std::deque<LONG> sendAnswers;        // answers given first, one per call
  std::string stopsOnSend;             // a signature that stops running when sent to
  bool promiseWithoutMessage = false;  // a length is announced, the fetch finds nothing
  LONG announcedLength = -1;           // >= 0: the length announced instead of the real one
  std::vector<LONG> fetchLengths;      // the n of every OEGetNextMessage
  int byes = 0;

 private:
  static FARPROC Lookup(const char* name) {
    for (const std::string& gone : current_->missing) {
      if (gone == name) return nullptr;
    }
    std::string n = name;
    if (n == "OESendMessage") return (FARPROC)(void*)&Send;
    if (n == "OEAppIsRunning") return (FARPROC)(void*)&AppIsRunning;
    if (n == "OEGetNextMessageLength") return (FARPROC)(void*)&NextLength;
    if (n == "OEGetNextMessage") return (FARPROC)(void*)&Fetch;
    if (n == "OEBye") return (FARPROC)(void*)&Bye;
    return nullptr;
  }
  static LONG WINAPI Send(const char* target, const char* text, LONG, const char*, LONG) {
    current_->sent.push_back({target, text});
    if (current_->stopsOnSend == target) current_->running.erase(target);
    if (!current_->sendAnswers.empty()) {
      LONG answer = current_->sendAnswers.front();
      current_->sendAnswers.pop_front();
      return answer;
    }
    return current_->sendAnswer;
  }
  static LONG WINAPI AppIsRunning(const char* sign) { return current_->running.count(sign) ? 1 : 0; }
  static LONG WINAPI NextLength(const char*) {
    if (current_->announcedLength >= 0) return current_->announcedLength;
    return current_->incoming.empty() ? 0 : (LONG)current_->incoming.front().size();
  }
  static LONG WINAPI Fetch(const char*, char* buffer, LONG n) {
    current_->fetchLengths.push_back(n);
    if (current_->promiseWithoutMessage) {
      current_->promiseWithoutMessage = false;
      return 0;
    }
    if (current_->incoming.empty()) return 0;
    std::string text = current_->incoming.front();
    current_->incoming.pop_front();
    memcpy(buffer, text.data(), text.size() < (size_t)n ? text.size() : (size_t)n);
    return 1;
  }
  static LONG WINAPI Bye(const char*) {
    current_->byes++;
    return 0;
  }

  static inline FakeLibrary* current_ = nullptr;
  IACProcSource previous_ = nullptr;
};
