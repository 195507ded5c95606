// The program's help file read into topics, and the look-ups behind the
// help window: a context number or a keyword to a topic, the contents and
// the index. No window is involved, so the look-ups are tested as they are.
//
// The file is text. Its first line is kHelpFileSignature; then each topic
// starts with a line ".topic TITLE" followed by header lines
//   .context N [N ...]   the context numbers that open the topic
//   .keywords K; K; ...  its index entries (the title is always one)
//   .level N             its depth in the contents (0 a heading, 1 a topic)
// and its text. In the text, lines of one paragraph are joined; a blank
// line ends a paragraph, and a line starting with "- " or two blanks keeps
// its own line. Lines starting with "#" are comments.
#pragma once
#include <string>
#include <vector>

#include "toolbox/memory/status.h"

extern const char kHelpFileSignature[];  // "VELDRAN HELP 1"

enum : i32 {
  kHelpNotFound = -1,      // no topic for a context number or keyword
  kHelpFileMissing = -43,  // the help file cannot be opened
  kHelpNotHelpText = -44   // a file that is not in the program's help format
};

struct HelpTopic {
  std::string title;
  i16 level = 1;
  std::vector<i32> contexts;
  std::vector<std::string> keywords;  // the title first
  std::string text;                   // paragraphs joined by CRLF CRLF, ready to show
};

struct HelpFile {
  std::vector<HelpTopic> topics;  // in contents order; the first is the contents page
};

struct HelpIndexEntry {
  std::string keyword;
  i32 topic;  // index into HelpFile::topics
};

// Reads help text into topics: noErr, or kHelpNotHelpText when the text
// does not start with the signature.
i32 ReadHelpText(const char* text, size_t size, HelpFile* out);
// Reads the help file at path: noErr, kHelpFileMissing or kHelpNotHelpText.
i32 LoadHelpFile(const char* path, HelpFile* out);

// The topic (index into topics) that the context number opens, or kHelpNotFound.
i32 FindHelpTopicByContext(const HelpFile& help, i32 context);
// The topic whose keyword equals key (case and accents aside), or kHelpNotFound.
i32 FindHelpTopicByKeyword(const HelpFile& help, const char* key);
// Every keyword of every topic with its topic, in collated order.
std::vector<HelpIndexEntry> BuildHelpIndex(const HelpFile& help);
// The first index entry that starts with key (case aside), or kHelpNotFound.
i32 FindHelpIndexPrefix(const std::vector<HelpIndexEntry>& index, const char* key);
