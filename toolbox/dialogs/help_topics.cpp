/*
 * Parses the help text into topics and answers look-ups by scanning the topics or a sorted keyword
 * list. ReadHelpText cuts the text into lines, checks the signature and feeds each topic line
 * either to the header parsers or to AddTextLine, which carries the paragraph state from line to
 * line in a TextFlow. LoadHelpFile reads the bytes and passes them on. The entries of
 * BuildHelpIndex hold topic positions, so they fit only the HelpFile they were built from.
 */
#include "toolbox/dialogs/help_topics.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "toolbox/text/collation.h"

const char kHelpFileSignature[] = "VELDRAN HELP 1";

namespace {

bool StartsWith(const std::string& line, const char* prefix) { return line.compare(0, strlen(prefix), prefix) == 0; }

std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool EqualKeys(const char* a, const char* b) { return CompareCollated(a, b, -1, 0) == 0; }

// The text's lines without their line ends.
std::vector<std::string> SplitTopicLines(const char* text, size_t size) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The end of the text counts as a line end, so a last line without one is kept, while a text
  // ending in a newline gives no extra empty line.
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || text[i] == '\n') {
      size_t end = i;
      if (end > start && text[end - 1] == '\r') --end;
      if (i < size || end > start) lines.emplace_back(text + start, end - start);
      start = i + 1;
    }
  }
  return lines;
}

void AddKeywords(const std::string& list, HelpTopic* topic) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string key = Trimmed(list.substr(start, end - start));
    if (!key.empty()) topic->keywords.push_back(key);
    start = end + 1;
  }
}

void AddContexts(const std::string& list, HelpTopic* topic) {
  const char* p = list.c_str();
  char* end = nullptr;
  for (;;) {
    // strtol leaves end at p when it finds no number, which ends the loop: "12 x 13" gives 12
    // alone.
    long n = strtol(p, &end, 10);
    if (end == p) break;
    topic->contexts.push_back((i32)n);
    p = end;
  }
}

// How the next text line joins the topic's text.
struct TextFlow {
  bool inParagraph = false;  // the last line was a paragraph's
  bool afterBlank = false;   // a blank line came since the last text
};

// Lines of a paragraph are joined with a blank; a list line ("- " or two
// blanks) keeps its own line; a blank line leaves an empty line.
void AddTextLine(const std::string& line, TextFlow* flow, HelpTopic* topic) {
  std::string& text = topic->text;
  if (Trimmed(line).empty()) {
    flow->inParagraph = false;
    flow->afterBlank = true;
    return;
  }
  bool own = StartsWith(line, "- ") || StartsWith(line, "  ");
  // The lines "One", "two", "" and "- a" give "One two", an empty line and "- a". A plain line
  // after a list line is not joined to it but starts a new line.
  if (flow->inParagraph && !own) {
    text += ' ';
    text += Trimmed(line);
    return;
  }
  // Nothing is put before the first text, so blank lines above it are lost.
  if (!text.empty()) text += flow->afterBlank ? "\r\n\r\n" : "\r\n";
  text += own ? line : Trimmed(line);
  flow->inParagraph = !own;
  flow->afterBlank = false;
}

}  // namespace

i32 ReadHelpText(const char* text, size_t size, HelpFile* out) {
  out->topics.clear();
  std::vector<std::string> lines = SplitTopicLines(text, size);
  if (lines.empty() || Trimmed(lines[0]) != kHelpFileSignature) return kHelpNotHelpText;
  HelpTopic* topic = nullptr;
  bool inHeader = false;
  TextFlow flow;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (StartsWith(line, "#")) continue;
    if (StartsWith(line, ".topic ")) {
      out->topics.emplace_back();
      // Fetched anew for each topic, because growth of the vector can move the topics and make
      // older pointers invalid.
      topic = &out->topics.back();
      topic->title = Trimmed(line.substr(7));
      topic->keywords.push_back(topic->title);
      inHeader = true;
      flow = TextFlow();
      continue;
    }
    if (!topic) continue;
    if (inHeader && StartsWith(line, ".context ")) {
      AddContexts(line.substr(9), topic);
    } else if (inHeader && StartsWith(line, ".keywords ")) {
      AddKeywords(line.substr(10), topic);
    } else if (inHeader && StartsWith(line, ".level ")) {
      topic->level = (i16)atoi(line.c_str() + 7);
    } else {
      // The first line that is no known header line, even a blank one, ends the header; a later
      // ".context" line is then shown as text.
      inHeader = false;
      AddTextLine(line, &flow, topic);
    }
  }
  return noErr;
}

i32 LoadHelpFile(const char* path, HelpFile* out) {
  out->topics.clear();
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return kHelpFileMissing;
  std::string text;
  char buffer[16384];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  CloseHandle(file);
  return ReadHelpText(text.data(), text.size(), out);
}

// When two topics name the same context number, the first in the file wins.
i32 FindHelpTopicByContext(const HelpFile& help, i32 context) {
  for (size_t t = 0; t < help.topics.size(); ++t)
    for (i32 c : help.topics[t].contexts)
      if (c == context) return (i32)t;
  return kHelpNotFound;
}

i32 FindHelpTopicByKeyword(const HelpFile& help, const char* key) {
  if (!key) return kHelpNotFound;
  std::string sought = Trimmed(key);
  for (size_t t = 0; t < help.topics.size(); ++t)
    for (const std::string& k : help.topics[t].keywords)
      if (EqualKeys(k.c_str(), sought.c_str())) return (i32)t;
  return kHelpNotFound;
}

std::vector<HelpIndexEntry> BuildHelpIndex(const HelpFile& help) {
  std::vector<HelpIndexEntry> index;
  for (size_t t = 0; t < help.topics.size(); ++t) {
    for (const std::string& k : help.topics[t].keywords) {
      // Doubles are dropped within one topic only, such as a title repeated in its keywords; a
      // keyword shared by two topics keeps an entry for each, in file order after the stable sort.
      bool seen = false;
      for (const HelpIndexEntry& e : index)
        if (e.topic == (i32)t && EqualKeys(e.keyword.c_str(), k.c_str())) seen = true;
      if (!seen) index.push_back({k, (i32)t});
    }
  }
  std::stable_sort(index.begin(), index.end(), [](const HelpIndexEntry& a, const HelpIndexEntry& b) {
    return CompareCollated(a.keyword.c_str(), b.keyword.c_str(), -1, 0) < 0;
  });
  return index;
}

i32 FindHelpIndexPrefix(const std::vector<HelpIndexEntry>& index, const char* key) {
  std::string sought = key ? Trimmed(key) : "";
  for (size_t i = 0; i < index.size(); ++i) {
    // A shorter keyword cannot start with the sought text; an empty text matches the first entry.
    if (index[i].keyword.size() < sought.size()) continue;
    if (CompareCollated(index[i].keyword.c_str(), sought.c_str(), (i16)sought.size(), 0) == 0 || sought.empty())
      return (i32)i;
  }
  return kHelpNotFound;
}
