// The point-cloud envelope's working ground: the temporary directory, the
// scratch point files, the work part's scale against the kernel's metres,
// and the hull request.
#include "eve_internal.h"

#include "quillon.h"
#include "rostval.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

namespace carvell::envelope {

bool temporary_directory(std::string* dir, size_t size) {
    char* value = nullptr;
    if (ENV_translate_variable("KWII_TMP_DIR", &value) != 0 || !value) return false;
    std::vector<char> buffer(size, '\0');
    const bool fits = std::strlen(value) < size;
    if (fits) std::strcpy(buffer.data(), value);
    SM_free(value);
    if (!fits || buffer[0] == '\0' || CFI_append_delimiter(buffer.data(), size) != 0) return false;
    *dir = buffer.data();
    return true;
}

bool scratch_path(std::string* path) {
    std::string dir;
    char name[VD_EVE_PATH_SIZE];
    if (!temporary_directory(&dir) || CFI_create_unique_filename(name, sizeof name) != 0) return false;
    char buffer[VD_EVE_PATH_SIZE];
    const int length = std::snprintf(buffer, sizeof buffer, "%s%s.dat", dir.c_str(), name);
    if (length < 0 || length >= static_cast<int>(sizeof buffer)) return false;
    *path = buffer;
    return true;
}

ScratchFile::~ScratchFile() {
    close();
    if (remove_) CFI_delete_file(path_.c_str(), kScratchFileType);
}

int ScratchFile::open(int access) {
    close();
    const int code = CFI_open_file(path_.c_str(), access, kScratchFileType, 2, &file_);
    if (code == 0) {
        open_ = true;
        remove_ = true;
    }
    return code;
}

void ScratchFile::close() {
    if (open_) CFI_close_file(file_);
    open_ = false;
}

/* ---- the text of a point ---- */

size_t format_point(const double p[3], char* text) {
    char* out = text;
    char* const end = text + kPointTextSize - 1;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) *out++ = ' ';
        // Fixed notation at a precision is printf's "%f" to the byte, the
        // rounding of a half included.
        out = std::to_chars(out, end, p[k], std::chars_format::fixed, 6).ptr;
    }
    *out = '\0';
    return static_cast<size_t>(out - text);
}

const char* point_line(const double p[3], char* line, size_t size) {
    const size_t length = format_point(p, line);
    if (size > 0 && length >= size) line[size - 1] = '\0';
    return line;
}

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// One number of the form the envelope writes, [-]digits[.digits], ending at
// a blank, a null byte or the end of the text; null for any other form,
// which the C library's scanner reads instead.
const char* plain_number(const char* at, const char* end, float* value) {
    const char* p = at;
    if (p < end && *p == '-') ++p;
    const char* digits = p;
    while (p < end && digit(*p)) ++p;
    if (p == digits) return nullptr;
    if (p < end && *p == '.')
        for (++p; p < end && digit(*p);) ++p;
    if (p < end && *p != '\0' && !blank(*p)) return nullptr;
    const std::from_chars_result read = std::from_chars(at, p, *value);
    return read.ec == std::errc{} && read.ptr == p ? p : nullptr;
}

}  // namespace

bool parse_point(const char* begin, const char* end, float xyz[3]) {
    const char* p = begin;
    int k = 0;
    for (; k < 3; ++k) {
        while (p < end && blank(*p)) ++p;
        p = plain_number(p, end, &xyz[k]);
        if (!p) break;
    }
    if (k == 3) return true;
    // Any other form (a plus sign, an exponent, hexadecimal, infinity, a
    // number out of range, text): the scanner's own reading of the line.
    char line[kPointTextSize];
    const size_t length = std::min(static_cast<size_t>(end - begin), sizeof line - 1);
    std::memcpy(line, begin, length);
    line[length] = '\0';
    return std::sscanf(line, "%f %f %f", &xyz[0], &xyz[1], &xyz[2]) == 3;
}

bool PointLines::load(const char* path) {
    text_.reset();
    length_ = at_ = 0;
    std::FILE* file = std::fopen(path, "r");
    if (!file) return false;
    // One read of the whole file where its size is known, into storage left
    // unfilled before; a file of unknown size in blocks. A read that fails
    // (a directory opens but reads nothing) ends the text, as it ends the
    // line reader's lines.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::rewind(file);
    size_t capacity = size > 0 ? static_cast<size_t>(size) + 1 : 4096;
    text_.reset(new char[capacity]);
    for (size_t got = 0; (got = std::fread(text_.get() + length_, 1, capacity - length_, file)) > 0;) {
        length_ += got;
        if (length_ < capacity) continue;
        std::unique_ptr<char[]> grown(new char[2 * capacity]);
        std::memcpy(grown.get(), text_.get(), length_);
        text_ = std::move(grown);
        capacity *= 2;
    }
    std::fclose(file);
    return true;
}

bool PointLines::next(const char** begin, const char** end) {
    if (at_ >= length_ || size_ < 2) return false;
    const char* start = text_.get() + at_;
    // A piece of at most size - 1 characters, up to and with its line end.
    const size_t most = std::min(size_ - 1, length_ - at_);
    const char* line_end = static_cast<const char*>(std::memchr(start, '\n', most));
    const size_t piece = line_end ? static_cast<size_t>(line_end - start) + 1 : most;
    at_ += piece;
    const char* stop = line_end ? line_end : start + piece;
    if (const void* null = std::memchr(start, '\0', static_cast<size_t>(stop - start)))
        stop = static_cast<const char*>(null);
    *begin = start;
    *end = stop;
    return true;
}

int write_point(int file, const double p[3]) {
    char line[kPointTextSize];
    return CFI_write_line(file, point_line(p, line, VD_EVE_PATH_SIZE));
}

int read_points(PointLines& lines, int n, double scale, std::vector<double>* points) {
    points->reserve(points->size() + 3 * std::min(static_cast<size_t>(std::max(n, 0)), lines.bytes_left()));
    for (int i = 0; i < n; ++i) {
        const char* begin = nullptr;
        const char* end = nullptr;
        float xyz[3] = {0.0f, 0.0f, 0.0f};
        if (!lines.next(&begin, &end) || !parse_point(begin, end, xyz)) return -2;
        for (float v : xyz) points->push_back(v * scale);
    }
    return 0;
}

double metres_per_part_unit() { return pxsfac[0]; }

double hull_tolerance() { return srfc1 * pxsfac[0]; }

int Hull::make(const double* points, int count) {
    CHULL_free_hull(&input_, &output_);
    if (!points || count < 4) return HM_ERR_BAD_ARGUMENT;
    points_.assign(points, points + 3 * static_cast<size_t>(count));
    input_ = CHULL_input_t{};
    input_.flag = 0;
    input_.option = 2;
    input_.tolerance = hull_tolerance();
    input_.reserved = 0;
    input_.count = count;
    input_.points = reinterpret_cast<double(*)[3]>(points_.data());
    const int code = CHULL_convex_hull(&input_, &output_);
    if (code != 0) {
        input_ = CHULL_input_t{};
        output_ = CHULL_output_t{};
    }
    points_.clear();
    points_.shrink_to_fit();
    return code;
}

}  // namespace carvell::envelope
