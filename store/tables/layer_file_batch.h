// A batch of object edits over a few layer files (a command on the whole
// selection, its Undo, an import, a loop of creations). While a batch is
// open each layer file's .LYR is only checked once to be writable, so a
// file that cannot be written still stops the first object; its images are
// kept and only the last of each is written, through a temporary that
// replaces the file, when the batch closes: until then the .LYR stays the
// one before the batch. A layer file's recount is answered from the live
// rects of its .SUM, read once at its first recount in the batch and kept up
// with every summary record written since, instead of reading the whole
// .SUM again; and a layer file without an .SM2 is looked for once. The files end as the object-by-object writes would
// leave them.
#pragma once
#include "geometry/world_coords.h"
#include "store/tables/map_table.h"

// Opens a batch (batches nest; the outermost one counts).
void BeginLayerFileBatch();
// Closes it; the outermost close writes the kept .LYR images and returns the
// first failure (each reported where it happened), else 0.
i32 EndLayerFileBatch();
// Closes it as one step: with a status (the batch's edits failed) or when a
// kept .LYR image cannot be written, every summary record the batch wrote
// over, the table's counts and bounds and the .LYR files already written go
// back to what they were before the batch. Returns status, or the first
// failure of the close.
i32 EndLayerFileBatchOrUndo(i32 status);
i32 IsLayerFileBatchOpen();
// A layer file the batch made (noted in the journal of layer files being
// made first): a close that keeps the batch lets the journal go once every
// .LYR is written; one that takes it back takes the file back too.
void NoteBatchMadeLayerFile(i32 mapID, i32 layerID);

// For WriteLayerFileImage: 1 when the batch keeps this image for its close
// (the file was checked earlier in the batch), 0 when it is to be checked
// (in a batch) or written (outside one) now.
i32 KeepLayerFileImage(const LayerFileRecord& file);
// For WriteLayerFileImage once the file proved writable: the batch keeps
// this image and the later ones for its close.
void NoteLayerFileImageProbed(const LayerFileRecord& file);

// For ChangeObjectWRect: 0 when the layer file has no .SM2 to widen. Only
// compaction makes one, so a batch asks the folder once per layer file.
i32 MayHaveBlockBoundsFile(const LayerFileRecord& file);

// For RecountLayerFile: 1 with the live placed objects' count and bounds
// when the batch knows the file's rects, else 0.
i32 RecountFromBatch(i32 mapID, i32 layerID, i32* count, WRect* bounds);
// For RecountLayerFile's full read: StartBatchRects (1 when the batch wants
// the rects), then NoteBatchRect for each live placed record, then
// FinishBatchRects with the read's status.
i32 StartBatchRects(i32 mapID, i32 layerID);
void NoteBatchRect(i32 mapID, i32 layerID, const WRect& rect);
void FinishBatchRects(i32 mapID, i32 layerID, i32 status);
