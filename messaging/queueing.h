// Putting messages into the shared slots (long ones into files) and
// finding the oldest message of a receiver. The caller holds the tables'
// lock (TableAccess) around each of these.
#pragma once

#include "messaging/waking.h"

// Queues the text for the target in the slot after the highest one in use
// (or, for a program answering its own waiting messages, FindAnswerSlot).
// 0 queued, -1 refused (a target that is not 4 characters, text missing or
// under 10 characters, table full, no folder took a long message).
int QueueMessage(const char* target, const char* text);
// When the table is full: a free slot for a message from a program that
// has messages of its own waiting, above every message waiting for the
// target; -1 when there is none or the caller has nothing waiting.
int FindAnswerSlot(const char* target);
// Writes the text into the slot's message file in the first candidate
// folder that takes it; the slot's text becomes the file's path and its
// file size the text's length. 0, or -1.
int StoreMessageInFile(int slot, const char* text);
// QueueMessage, and when it was queued the target's wake-up into *wakeup
// for posting once the lock is given up (*wake tells whether there is one).
// Returns the queuing result.
int QueueForWaking(const char* target, const char* text, Wakeup* wakeup, bool* wake);
// 1 when the slot is in use and addressed to exactly the signature.
int IsSlotAddressedTo(int slot, const char* signature);
// The lowest slot holding a message for the signature, or -1. Long
// messages whose file is gone or empty are dropped on the way (with a
// failure beep): nobody can ever read them, and they would hide every
// later message of the receiver.
int FindOldestMessageSlot(const char* signature);
// A message's full length: its file's size as written, or its text's length.
unsigned long MessageLength(int slot);
