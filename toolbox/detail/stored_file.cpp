// The checked opening of a stored file for reading: regular files within
// the reader's limit only, judged on the open descriptor.
#include "toolbox/detail/stored_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace carvell::detail {
namespace {

StoredFile judge(const struct stat& st, long long limit_bytes) {
    if (!S_ISREG(st.st_mode)) return StoredFile::kNotRegular;
    if (st.st_size < 0 || static_cast<long long>(st.st_size) > limit_bytes) return StoredFile::kTooLarge;
    return StoredFile::kOpen;
}

}  // namespace

StoredFileReader::StoredFileReader(const char* path, long long limit_bytes) : limit_(limit_bytes) {
    if (!path) return;
    // Opened without waiting: a pipe with no writer, or a device that
    // blocks, answers at once and is then refused by its kind.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    status_ = ::fstat(fd, &st) == 0 ? judge(st, limit_bytes) : StoredFile::kCannotOpen;
    const int flags = status_ == StoredFile::kOpen ? ::fcntl(fd, F_GETFL) : -1;
    std::FILE* file = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? ::fdopen(fd, "r") : nullptr;
    if (!file) {
        ::close(fd);
        if (status_ == StoredFile::kOpen) status_ = StoredFile::kCannotOpen;
        return;
    }
    file_.reset(file);
    size_ = static_cast<long long>(st.st_size);
}

bool StoredFileReader::read_all(std::unique_ptr<char[]>* text, size_t* length) {
    *length = 0;
    if (!file_) return false;
    // One byte more than the size at opening is asked for, so that a file
    // grown since is seen; it is then read on in blocks, never past the
    // limit.
    const size_t most = static_cast<size_t>(limit_);
    size_t capacity = static_cast<size_t>(size_) + 1;
    text->reset(new char[capacity + 1]);
    size_t used = 0;
    for (;;) {
        used += std::fread(text->get() + used, 1, capacity - used, file_.get());
        if (std::ferror(file_.get())) return false;
        if (used < capacity) break;
        if (used > most) return false;
        const size_t next = std::min(2 * capacity, most + 1);
        std::unique_ptr<char[]> grown(new char[next + 1]);
        std::memcpy(grown.get(), text->get(), used);
        *text = std::move(grown);
        capacity = next;
    }
    (*text)[used] = '\0';
    *length = used;
    return true;
}

StoredFile check_stored_file(const char* path, long long limit_bytes) {
    StoredFileReader file(path, limit_bytes);
    return file.status();
}

}  // namespace carvell::detail
