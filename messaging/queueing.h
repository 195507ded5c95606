// Putting messages into the shared slots (long ones into files) and
// finding the oldest message of a receiver.
#pragma once

// Queues the text for the target. 0 queued, -1 refused (text missing or
// under 10 characters, table full, no folder took a long message).
int QueueMessage(const char* target, const char* text);
// Writes the text into the slot's message file in the first candidate
// folder that takes it; the slot's text becomes the file's path. 0, or -1.
int StoreMessageInFile(int slot, const char* text);
// QueueMessage, then WakeApp for the target when it was queued. Returns the
// queuing result.
int QueueAndWake(const char* target, const char* text);
// 1 when the slot is in use and addressed to exactly the signature.
int IsSlotAddressedTo(int slot, const char* signature);
// The lowest slot holding a message for the signature, or -1. Long
// messages whose file is gone or empty are dropped on the way (with a
// failure beep): nobody can ever read them, and they would hide every
// later message of the receiver.
int FindOldestMessageSlot(const char* signature);
// A message's full length: its file's size, or its text's length.
unsigned long MessageLength(int slot);
