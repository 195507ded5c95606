// Message lengths: the shortest message, the threshold between a slot and
// a file, fetching into short buffers and peeking without taking.
#include "messaging_fixture.h"

using MessageLengths = MessagingTest;

// The two lengths lie on either side of the limit: nine characters are refused with -1, ten are
// accepted with 0. The Peek between them shows that a refused send leaves nothing in the queue.
TEST_F(MessageLengths, ShortestMessageIsTenCharacters) {
  PartnerProcess sender;
  ASSERT_TRUE(sender.started());
  ASSERT_EQ(Register("RLA1"), 0);
  EXPECT_EQ(sender.Call("send RLA1 0 9 0 -"), "-1");
  // With no signature and a length of 0, Peek copies nothing and returns the length of the oldest
  // message in the table, so 0 here means the table is empty. Other tests use the same call for
  // that check.
  EXPECT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(sender.Call("send RLA1 0 10 0 -"), "0");
  EXPECT_EQ(FetchWhole("RLA1"), MakeTestMessage("-", 0, 10));
}

TEST_F(MessageLengths, FromFifteenHundredCharactersAMessageLivesInAFile) {
  PartnerProcess sender;
  ASSERT_TRUE(sender.started());
  ASSERT_EQ(Register("RLB1"), 0);
  ASSERT_EQ(sender.Call("reg SLB1"), "0");
  const struct {
    int length;
    bool inFile;
  } cases[] = {{1499, false}, {1500, true}, {70000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text = MakeTestMessage("SLB1", 7, c.length);
    ASSERT_EQ(sender.Call("send RLB1 0 " + std::to_string(c.length) + " 7 SLB1"), "0");
    // The table is empty at the start of each round, so the message takes slot 0 and its file, if
    // it has one, is the one for slot 0. The closing Peek of the round before keeps this true.
    EXPECT_EQ(FileExists(MessageFilePath(0)), c.inFile);
    if (c.inFile) {
      EXPECT_EQ(ReadWholeFile(MessageFilePath(0)), text);  // exactly the text, no terminator
    }
    EXPECT_EQ(Oske().GetNextMessageLength("RLB1"), c.length);
    EXPECT_EQ(FetchWhole("RLB1"), text);
    // Fetching must remove the file along with the queue entry, or the next round would find an
    // old file: after the 1500 round, for instance, slot 0 has to be free of it for 70000.
    EXPECT_FALSE(FileExists(MessageFilePath(0)));
    EXPECT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 0);
  }
}

TEST_F(MessageLengths, FetchWithAShortBufferTakesTheStartAndRemovesTheMessage) {
  PartnerProcess receiver;
  ASSERT_TRUE(receiver.started());
  ASSERT_EQ(Register("TLC1"), 0);
  ASSERT_EQ(receiver.Call("reg PLC1"), "0");
  // 40 characters stay in the slot and 1800 go to a file, so both storage paths must cut the text
  // in the same way.
  for (int length : {40, 1800}) {
    SCOPED_TRACE(length);
    const std::string text = MakeTestMessage("TLC1", 3, length);
    ASSERT_EQ(Oske().Send("PLC1", text.c_str(), 0, "TEST", 0), 0);
    // Seven characters, no terminator: the eighth byte keeps its 'X'.
    std::vector<std::string> words = Words(receiver.Call("fetch PLC1 7"));
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0], "1");
    // The partner asks for the length before it fetches, so the second word is the full 40 or 1800
    // although only seven characters are copied.
    EXPECT_EQ(words[1], std::to_string(length));
    EXPECT_EQ(words[2], Hex(text.substr(0, 7) + "X"));
    // The second fetch finds nothing, so the cut-off rest was dropped, not kept for later. An
    // empty fetch writes a single NUL at the start and leaves the other seven bytes as they were.
    EXPECT_EQ(receiver.Call("fetch PLC1 7"), "0 0 " + Hex(std::string(1, '\0') + "XXXXXXX"));
  }
  // A buffer longer than an inline message is filled with NULs.
  ASSERT_EQ(Oske().Send("PLC1", MakeTestMessage("TLC1", 4, 12).c_str(), 0, "TEST", 0), 0);
  // The partner's buffer has 16 bytes: 12 of text, three NULs up to the requested 15, and the last
  // 'X' beyond the request, which stays untouched.
  EXPECT_EQ(receiver.Call("fetch PLC1 15"), "1 12 " + Hex(MakeTestMessage("TLC1", 4, 12) + std::string(3, '\0') + "X"));
}

TEST_F(MessageLengths, PeekReadsAnyQueuedMessageAndLeavesItInPlace) {
  PartnerProcess receiver;
  ASSERT_TRUE(receiver.started());
  ASSERT_EQ(Register("TLD1"), 0);
  ASSERT_EQ(Register("TLD2"), 0);
  ASSERT_EQ(receiver.Call("reg PLD1"), "0");
  const std::string first = MakeTestMessage("TLD1", 1, 30);
  const std::string other = MakeTestMessage("TLD1", 2, 25);
  const std::string second = MakeTestMessage("TLD1", 3, 2000);
  ASSERT_EQ(Oske().Send("PLD1", first.c_str(), 0, "TEST", 0), 0);
  // This message lies between the two for PLD1, so the index depends on the signature: index 1 is
  // the 2000-character message for PLD1 but this one when no signature is given. The two-letter
  // "xy" also counts through the whole table, which puts the long message at index 2.
  ASSERT_EQ(Oske().Send("TLD2", other.c_str(), 0, "TEST", 0), 0);
  ASSERT_EQ(Oske().Send("PLD1", second.c_str(), 0, "TEST", 0), 0);

  // (index, signature, length, offset) -> result and buffer.
  const struct {
    const char* command;
    std::string result;
    std::string bytes;
  } cases[] = {
      {"peek 1 PLD1 8 0", "8", second.substr(0, 8)},
      {"peek 0 PLD1 8 -3", "8", first.substr(0, 8)},
      {"peek 0 PLD1 0 0", "30", ""},
      {"peek 1 PLD1 0 0", "2000", ""},
      {"peek 1 - 10 0", "10", other.substr(0, 10)},
      {"peek 2 xy 4 0", "4", second.substr(0, 4)},
      {"peek 1 PLD1 10 1995", "5", second.substr(1995) + std::string(5, '\0')},
      {"peek 0 PLD1 6 28", "2", first.substr(28) + std::string(4, '\0')},
      {"peek 0 PLD1 4 30", "0", std::string(4, '\0')},
      {"peek 2 PLD1 4 0", "0", std::string(1, '\0') + "XXX"},
      {"peek 0 PLD1 -1 0", "0", ""},
  };
  // A length of 0 asks for the message's full length, and a negative offset counts as 0. Near the
  // end only the rest is returned: offset 1995 of 2000 with length 10 gives 5 and five NULs. An
  // index past the last message gives 0 and one NUL.
  for (const auto& c : cases) {
    std::vector<std::string> words = Words(receiver.Call(c.command));
    ASSERT_EQ(words.size(), 2u) << c.command;
    EXPECT_EQ(words[0], c.result) << c.command;
    // Only the expected bytes are compared, two hex digits for each. The partner's buffer has at
    // least one byte more, and rows with an empty expectation check the result alone.
    EXPECT_EQ(words[1].substr(0, 2 * c.bytes.size()), Hex(c.bytes)) << c.command;
  }
  EXPECT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 30);
  // Nothing was taken: both arrive in order, whatever lies between them.
  EXPECT_EQ(receiver.Call("fetch PLD1 -1"), "1 30 " + Hex(first + "X"));
  EXPECT_EQ(receiver.Call("fetch PLD1 -1"), "1 2000 " + Hex(second + "X"));
  EXPECT_EQ(FetchWhole("TLD2"), other);
}

TEST_F(MessageLengths, ALongMessageWhoseFileIsGoneDoesNotBlockLaterOnes) {
  PartnerProcess sender;
  ASSERT_TRUE(sender.started());
  ASSERT_EQ(Register("RLE1"), 0);
  ASSERT_EQ(sender.Call("reg SLE1"), "0");
  // A file that is gone or empty, found by the length query or by a fetch
  // that comes without one.
  const struct {
    bool emptied;
    bool lengthFirst;
  } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.emptied ? "emptied" : "deleted") + (c.lengthFirst ? ", length first" : ""));
    // The long message goes first, so it takes slot 0 and its file is the one damaged below. The
    // short one needs no file and must still get through.
    ASSERT_EQ(sender.Call("send RLE1 0 3000 1 SLE1"), "0");
    ASSERT_EQ(sender.Call("send RLE1 0 50 2 SLE1"), "0");
    if (c.emptied)
      WriteWholeFile(MessageFilePath(0), "");
    else
      ASSERT_TRUE(DeleteFileA(MessageFilePath(0).c_str()));
    const std::string later = MakeTestMessage("SLE1", 2, 50);
    if (c.lengthFirst) {
      // The length query must already pass over the lost message: it answers 50, not 3000 or 0, so
      // the caller sizes its buffer for the message it will really get.
      EXPECT_EQ(Oske().GetNextMessageLength("RLE1"), 50);
      EXPECT_EQ(FetchWhole("RLE1"), later);
    } else {
      // Without a length query the fetch itself has to skip the lost message. The 'X' filling
      // shows that the library writes all 64 bytes: 50 of text and 14 NULs.
      std::string buffer(64, 'X');
      EXPECT_EQ(Oske().GetNextMessage("RLE1", &buffer[0], 64), 1);
      EXPECT_EQ(buffer, later + std::string(14, '\0'));
    }
    // The lost message must free its slot as well, and an emptied file must be deleted, or the
    // next round would not start at slot 0.
    EXPECT_EQ(Oske().Peek(0, nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(CountMessageFiles(), 0);
  }
}

TEST_F(MessageLengths, ALongMessagePeekedInPartsIsStillFetchedWhole) {
  PartnerProcess receiver;
  ASSERT_TRUE(receiver.started());
  ASSERT_EQ(Register("TLF1"), 0);
  ASSERT_EQ(receiver.Call("reg PLF1"), "0");
  for (int length : {1500, 20000}) {
    SCOPED_TRACE(length);
    const std::string text = MakeTestMessage("TLF1", 5, length);
    ASSERT_EQ(Oske().Send("PLF1", text.c_str(), 0, "TEST", 0), 0);
    // The last offset leaves three characters, fewer than the ten asked for: 1497 for the shorter
    // message and 19997 for the longer.
    for (int offset : {0, 700, length - 3}) {
      std::vector<std::string> words = Words(receiver.Call("peek 0 PLF1 10 " + std::to_string(offset)));
      ASSERT_EQ(words.size(), 2u);
      // substr stops at the end of the text, so part has three characters at the last offset, and
      // its size is also the result expected from Peek.
      std::string part = text.substr(offset, 10);
      EXPECT_EQ(words[0], std::to_string(part.size()));
      EXPECT_EQ(words[1].substr(0, 2 * part.size()), Hex(part));
    }
    // A length of -1 makes the partner use the queried length. The full text after three partial
    // peeks shows that peeking neither consumes nor shortens the file; the fetch then deletes it.
    EXPECT_EQ(receiver.Call("fetch PLF1 -1"), "1 " + std::to_string(length) + " " + Hex(text + "X"));
    EXPECT_EQ(CountMessageFiles(), 0);
  }
}
