// The host's opening of a stored file for reading: only a regular file no
// larger than the reader holds. A directory, a device (/dev/zero never
// ends), a pipe or a socket is refused by its kind, judged on the open
// descriptor, and a larger regular file by its size, before a byte is read.
#ifndef CARVELL_HOST_FILES_STORED_FILES_H
#define CARVELL_HOST_FILES_STORED_FILES_H

#include <cstdio>
#include <string>

namespace host {

// Why a stored file was or was not opened.
enum class StoredFile { kOpen, kCannotOpen, kNotRegular, kTooLarge };

// A line reader holds one line at a time: any regular file will do.
constexpr long long kAnySize = -1;
// The text of a part file is read whole.
constexpr long long kPartFileLimitBytes = 256LL << 20;   // 256 MiB

// Opens `path` for reading ("r") when it is a regular file of at most
// `limit_bytes` bytes (kAnySize: any); null otherwise, with the reason in
// *why.
std::FILE* open_stored_file(const char* path, long long limit_bytes, StoredFile* why);
// The whole text of such a file; false (with the reason) when it cannot be
// opened or read, or grew past the limit while it was read.
bool read_stored_file(const char* path, long long limit_bytes, std::string* text, StoredFile* why);

}  // namespace host

#endif
