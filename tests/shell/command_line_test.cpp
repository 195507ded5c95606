/*
 * Runs a table of command lines through ParseCommandLine and compares the kind of run and the path
 * that each one yields.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/command_line.h"

namespace {

TEST(CommandLine, SelectsTheRunAndItsPath) {
  // One character more than the longest text accepted: 255 letters are taken as a file name, while
  // 256 are refused and leave the path empty, with or without a switch in front.
  std::string longPath(256, 'a');
  struct Case {
    std::string text;
    CommandLineKind kind;
    std::string path;
  } cases[] = {
      {"", kInteractiveStart, ""},
      {"-t C:\\maps", kFolderTreeRun, "C:\\maps"},
      {"-t C:\\My Maps", kFolderTreeRun, "Maps"},  // only the text after the last blank
      {"-t \"C:\\My Maps\"", kFolderTreeRun, "C:\\My Maps"},
      {"-tx y", kFolderTreeRun, "y"},
      {"-t", kBatchImportRun, "-t"},  // no blank: a file of that name
      {"-T C:\\maps", kBatchImportRun, "-T C:\\maps"},
      {"-QM    D:\\cd maps", kCDMapsRun, "D:\\cd maps"},
      {"-mx E:\\", kCDMapsRun, "E:\\"},
      {"-q", kBatchImportRun, "-q"},
      {"-M", kBatchImportRun, "-M"},
      {"C:\\in\\roads.qie", kBatchImportRun, "C:\\in\\roads.qie"},
      {"\"C:\\in box\\roads.qie\"", kBatchImportRun, "C:\\in box\\roads.qie"},
      {std::string(255, 'b'), kBatchImportRun, std::string(255, 'b')},
      {longPath, kRefusedCommandLine, ""},
      {"-t " + longPath, kRefusedCommandLine, ""},
  };
  for (const Case& c : cases) {
    // A new request for each case, so no path is left over from the one before.
    CommandLineRequest run;
    ParseCommandLine(c.text.c_str(), &run);
    EXPECT_EQ(run.kind, c.kind) << c.text;
    EXPECT_EQ(std::string(run.path), c.path) << c.text;
  }
}

}  // namespace
