// Stored files opened for reading: regular files within the reader's limit
// only, judged on the open descriptor so that the path cannot change
// between the check and the read.
#include "files/stored_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

std::FILE* open_stored_file(const char* path, long long limit_bytes, StoredFile* why) {
    *why = StoredFile::kCannotOpen;
    if (!path) return nullptr;
    // Opened without waiting: a pipe with no writer answers at once and is
    // then refused by its kind.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = StoredFile::kNotRegular;
    } else if (limit_bytes != kAnySize && static_cast<long long>(st.st_size) > limit_bytes) {
        *why = StoredFile::kTooLarge;
    } else {
        const int flags = ::fcntl(fd, F_GETFL);
        std::FILE* file = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? ::fdopen(fd, "r") : nullptr;
        if (file) {
            *why = StoredFile::kOpen;
            return file;
        }
    }
    ::close(fd);
    return nullptr;
}

bool read_stored_file(const char* path, long long limit_bytes, std::string* text, StoredFile* why) {
    text->clear();
    std::FILE* file = open_stored_file(path, limit_bytes, why);
    if (!file) return false;
    char block[65536];
    bool fits = true;
    for (size_t got = 0; fits && (got = std::fread(block, 1, sizeof block, file)) > 0;) {
        text->append(block, got);
        fits = limit_bytes == kAnySize || static_cast<long long>(text->size()) <= limit_bytes;
    }
    const bool read = fits && !std::ferror(file);
    std::fclose(file);
    if (!fits) *why = StoredFile::kTooLarge;
    if (!read) text->clear();
    return read;
}

}  // namespace host
