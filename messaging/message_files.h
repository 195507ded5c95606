// Long-message files and the file helpers of the library: folder and file
// names, chunked reading and writing, sizes.
#pragma once

#include <windows.h>

constexpr int kPathLimit = 255;  // longest folder or file path used
constexpr DWORD kWriteSlice = 30000;
constexpr DWORD kReadWorkBuffer = 10000;
constexpr DWORD kReadFallbackBuffer = 1000;

// The Windows folder without a trailing backslash (at most 255 characters).
void GetWindowsFolder(char* out);
// Windows folder + "\OSKE_32_MessageFiles".
void GetMessageFilesFolder(char* out);
// folder + backslash (when missing) + "OSKE" + slot + ".MSG". -1 when the
// result would exceed 255 characters, else 0.
int MakeMessageFileName(const char* folder, int slot, char* out);
// Creates (or empties) the file for exclusive use and writes the text; a
// file that could not be written whole is removed, so the path is left
// with the whole text or no file. 0; -1 when the file cannot be created;
// 1002 when a write or the close fails.
int WriteTextFile(const char* text, DWORD length, const char* path);
// Writes in slices of at most 30,000 bytes. 1002 at the first failed or
// short slice, else 0.
int WriteFileChunked(HANDLE file, DWORD length, const char* text);
// Reads up to *size bytes through a bounded work buffer; *size becomes the
// bytes read. 1001 when no work buffer can be had, 1002 on a failed read.
int ReadFileChunked(HANDLE file, DWORD* size, char* buffer);
// 1 when the file exists and is not empty, else 0. Asks for its
// attributes only: nothing is opened.
int IsFileWithContent(const char* path);
// Copies min(n, size) bytes of the file, whose size the caller knows, into
// the buffer (no terminator); the buffer's first character is NUL when it
// does not open. Returns the bytes copied.
DWORD ReadMessageFile(char* buffer, const char* path, DWORD size, DWORD n);
// ReadMessageFile, and the file is deleted (it is opened once for both);
// *got becomes the bytes copied. -1 when the file does not open or is
// empty (nothing can ever be read from it), else 0.
int TakeMessageFile(char* buffer, const char* path, DWORD size, DWORD n, DWORD* got);
// Copies up to n bytes from the given offset of the file of the given
// size. Returns the bytes copied (0 when the file does not open or the
// offset is at or past its end).
DWORD ReadMessageFileAt(char* buffer, const char* path, DWORD size, DWORD offset, DWORD n);
// The path up to its last backslash followed by the signature's subfolder
// ("\FRIENDS" for VLD1, "\TULMALIB" for TLM5, "\SYSTEM" otherwise); empty
// for an empty path. out holds at least 256 characters.
void GetAppSubfolder(const char* signature, const char* path, char* out);
// GetAppSubfolder of the folder registered for the signature.
void GetAppSubfolderForSignature(const char* signature, char* out);
