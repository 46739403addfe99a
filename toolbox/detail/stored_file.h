// Opening a stored file that the user names (a point file, a spindle file,
// tool data, an offset file, a run's log): the one check every reader makes
// before it reads a byte. Only a regular file no larger than the reader can
// hold is opened. A directory (which opens, then reads as an error), a
// device (/dev/zero never ends), a pipe or a socket is refused by its kind,
// and a regular file past the reader's limit by its size, so that no reader
// asks for memory by what a seek to its end answers. The check is made on
// the open file itself, so the path cannot change between check and read.
#ifndef CARVELL_TOOLBOX_DETAIL_STORED_FILE_H
#define CARVELL_TOOLBOX_DETAIL_STORED_FILE_H

#include <cstdio>
#include <memory>

namespace carvell::detail {

// Why a stored file was or was not opened.
enum class StoredFile {
    kOpen,         // a regular file within the limit, open for reading
    kCannotOpen,   // missing, or not readable by this process
    kNotRegular,   // a directory, a device, a pipe or a socket
    kTooLarge,     // a regular file larger than the reader's limit
};

// Bytes a stored text file read line by line may hold: spindle files, tool
// data, offset files and logs are a few thousand lines at most.
constexpr long long kStoredTextLimitBytes = 64LL << 20;   // 64 MiB
// Bytes a point file may hold: the host's largest block (1 GiB), which the
// whole text of a point file is read into.
constexpr long long kPointFileLimitBytes = 1LL << 30;

// A stored file open for reading, closed when it goes out of scope.
class StoredFileReader {
public:
    // Opens `path` for reading when it is a regular file of at most
    // `limit_bytes` bytes.
    StoredFileReader(const char* path, long long limit_bytes);
    StoredFile status() const { return status_; }
    explicit operator bool() const { return static_cast<bool>(file_); }
    std::FILE* get() const { return file_.get(); }
    // Its size in bytes when it was opened.
    long long size() const { return size_; }
    // Reads the rest of the file into `text`, `*length` bytes and a null
    // byte after them; false when the read fails or the file grew past the
    // limit since it was opened.
    bool read_all(std::unique_ptr<char[]>* text, size_t* length);

private:
    struct Close {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Close> file_;
    StoredFile status_ = StoredFile::kCannotOpen;
    long long size_ = 0;
    long long limit_ = 0;
};

// The kind and size check alone, for a reader that opens the file through
// the host's own line reader: kOpen when the path names a regular file
// within the limit.
StoredFile check_stored_file(const char* path, long long limit_bytes);

}  // namespace carvell::detail

#endif
