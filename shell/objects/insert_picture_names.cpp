/*
 * Turns a picture file's name into the name its copy can take in a map folder. The name is made
 * safe and cut to length, then tried against the folder, and a clash is settled by numbering a
 * shortened base. Each step splits off the extension first, so only the base gets cut.
 */
#include "shell/objects/insert_picture_names.h"

#include <cstdio>
#include <cstring>

#include "toolbox/files/folder_items.h"
#include "toolbox/files/free_name.h"
#include "toolbox/files/safe_file_name.h"

namespace {

constexpr size_t kMaxExtensionLength = 4;

struct NumberedPicture {
  char base[kPictFileFieldSize];
  char extension[kPictFileFieldSize];
  VolumeIndex volume;
  DirRef folder;
};

void MakeNumberedPicture(i32 number, char* out, void* context) {
  const NumberedPicture* p = static_cast<const NumberedPicture*>(context);
  snprintf(out, kPictFileFieldSize, "%s%ld%s", p->base, (long)number, p->extension);
}

i32 PictureNameTaken(const char* name, void* context) {
  const NumberedPicture* p = static_cast<const NumberedPicture*>(context);
  return ItemExists(p->volume, p->folder, name);
}

}  // namespace

void SplitPictureFileName(const char* fileName, char* base, char* extension) {
  size_t length = strlen(fileName);
  const char* dot = strrchr(fileName, '.');
  size_t extensionLength = dot ? strlen(dot) : 0;
  // The last test keeps a name such as ".bmp" whole, since splitting it would leave an empty base.
  // "map.jpeg" also stays whole, because ".jpeg" has 5 characters.
  if (!dot || extensionLength > kMaxExtensionLength || extensionLength >= length) {
    memcpy(base, fileName, length + 1);
    extension[0] = 0;
    return;
  }
  memcpy(base, fileName, (size_t)(dot - fileName));
  base[dot - fileName] = 0;
  memcpy(extension, dot, extensionLength + 1);
}

void PictureBaseName(const char* fileName, char* out, i32 outSize) {
  char whole[256], base[256], extension[256];
  snprintf(whole, sizeof whole, "%s", fileName);
  SplitPictureFileName(whole, base, extension);
  snprintf(out, (size_t)outSize, "%s", base);
}

i32 MakePictureCopyName(const char* fileName, char* out) {
  out[0] = 0;
  char safe[kMaxSafeFileName + 1];
  if (MakeSafeFileName(fileName, safe, sizeof safe) != 0) return -1;
  char base[sizeof safe], extension[sizeof safe];
  SplitPictureFileName(safe, base, extension);
  // With ".bmp" the base may keep 31 - 4 = 27 characters.
  size_t room = (size_t)kPictureCopyNameLimit - strlen(extension);
  if (strlen(base) > room) base[room] = 0;
  char cut[sizeof safe];
  snprintf(cut, sizeof cut, "%s%s", base, extension);
  // Cutting may leave a blank or a dot at the end of what is kept.
  return MakeSafeFileName(cut, out, kPictFileFieldSize);
}

i32 FindFreePictureName(VolumeIndex volume, DirRef folder, const char* copyName, char* out) {
  snprintf(out, kPictFileFieldSize, "%s", copyName);
  if (!ItemExists(volume, folder, copyName)) return 0;
  NumberedPicture p = {};
  SplitPictureFileName(copyName, p.base, p.extension);
  // A taken "Holiday.bmp" is tried as "Holid2.bmp" and so on, at most 5 + 3 + 4 = 12 characters. A
  // shorter base already ends before this byte and stays as it is.
  p.base[kPictureClashBaseLength] = 0;
  p.volume = volume;
  p.folder = folder;
  i32 number =
      FindFreeNumberedName(kPictureFirstNumber, kPictureLastNumber, &MakeNumberedPicture, &PictureNameTaken, &p, out);
  // Numbering starts at 2, so 0 is free to mean that no number was found.
  return number ? 0 : -1;
}
