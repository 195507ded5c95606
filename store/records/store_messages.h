// The store's messages are named with every other message in the one list
// of message numbers.
#pragma once
#include "resources/message_numbers.h"

