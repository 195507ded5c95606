/*
 * Holds the one table of seams, all null until edited.
 */
#include "store/tables/store_test_seams.h"

static StoreTestSeams sSeams = {};
const StoreTestSeams& gStoreTestSeams = sSeams;
StoreTestSeams& EditStoreTestSeams() { return sSeams; }
