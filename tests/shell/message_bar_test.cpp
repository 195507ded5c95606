#include <gtest/gtest.h>

#include <string>

#include "shell/message_bar.h"

namespace {

TEST(MessageBar, RemembersTextsExceptTemporaryOnes) {
  SetMessageText("Layer loaded");
  EXPECT_EQ(std::string(GetRememberedMessageText()), "Layer loaded");
  SetMessageText("NEXTMESSAGETEMP");
  SetMessageText("Searching...");
  EXPECT_EQ(std::string(GetRememberedMessageText()), "Layer loaded");
  SetMessageText("NEXTMESSAGEOBJECT");
  SetMessageText("Elm Street");
  EXPECT_EQ(std::string(GetRememberedMessageText()), "Elm Street");
  SetMessageText(nullptr);
  EXPECT_EQ(std::string(GetRememberedMessageText()), "Elm Street") << "null repaints the remembered text";
}

}  // namespace
