// One include for the store's services that start-up and shutdown call: the
// repair menu, login and administration, compaction, and the standard folders.
#pragma once
#include "store/cdmaps/index_writer.h"
#include "store/cdmaps/tree_listing.h"
#include "store/compaction/compact_maps.h"
#include "store/edits/object_remove.h"
#include "store/repair/dodo_dar_menu.h"
#include "store/users/administration.h"
#include "store/users/login.h"
#include "toolbox/files/file_types.h"
