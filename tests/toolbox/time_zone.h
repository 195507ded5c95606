// Runs a test in the UTC time zone (a test may pick another with UseZone)
// and puts the original zone back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

class InTimeZone : public ::testing::Test {
 protected:
  void UseZone(const char* tz) {
    std::string setting = std::string("TZ=") + tz;
    _putenv(setting.c_str());
    _tzset();
  }
  void SetUp() override {
    const char* old = std::getenv("TZ");
    hadZone_ = old != nullptr;
    if (old) oldZone_ = old;
    UseZone("UTC0");
  }
  void TearDown() override {
    if (hadZone_)
      UseZone(oldZone_.c_str());
    else {
      _putenv("TZ=");
      _tzset();
    }
  }
  bool hadZone_ = false;
  std::string oldZone_;
};
