// Numbers of the store's messages in the message list (string 25000 + n).
#pragma once

enum : short {
  kMsgUntitled = 10,           // "untitled"
  kMsgObjectNotReadable = 38,  // version bit 0 clear
  kMsgNameTooLong = 39,        // name and prefix exceed the field
  kMsgTextTooLong = 40,        // text exceeds its capacity
  kMsgTooManySegments = 41,    // point list exceeds the vertex room
  kMsgSummaryNotFound = 42,
  kMsgMinimumPoints = 599,
  kMsgAnchorPoint = 600,
  kMsgObjectsProcessed = 632,     // "objects processed [ESC to stop]"
  kMsgDamagedObjectRecord = 851,  // stored sizes that cannot be right
};
