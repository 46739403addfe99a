// The point-cloud envelope's working ground: the temporary directory, the
// scratch point files, the work part's scale against the kernel's metres,
// and the hull request.
#include "eve_internal.h"

#include "quillon.h"
#include "rostval.h"
#include "toolbox/detail/stored_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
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

namespace {

// Magnitudes below this are written by the integer path of fixed_text().
constexpr double kIntegerTextLimit = 4294967296.0;   // 2^32

// |x| in millionths, rounded as printf rounds the exact binary value: to
// the nearest, an exact half to the even one. x finite, |x| < 2^32.
std::uint64_t millionths(double x) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    // |x| = m * 2^-shift exactly; below 2^32 a normal number has shift > 20.
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int shift = biased == 0 ? 1074 : 1075 - biased;
    // m * 10^6 < 2^73, and below 2^(shift - 1) (less than half a
    // millionth) once shift passes 73.
    if (m == 0 || shift > 73) return 0;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * 1000000u;
    const std::uint64_t whole = static_cast<std::uint64_t>(scaled >> shift);
    const unsigned __int128 rest = scaled - (static_cast<unsigned __int128>(whole) << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    return whole + (rest > half || (rest == half && (whole & 1) != 0) ? 1 : 0);
}

// The two digits of every number below 100.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The two digits of n < 100 at `out`.
void put_pair(std::uint32_t n, char* out) { std::memcpy(out, kDigitPairs + 2 * n, 2); }

// printf's "%f" of x at `out`; the end of the text. Magnitudes of a
// coordinate go through exact integer arithmetic; the rest (and infinities
// and NaN) through the library's fixed notation, which rounds the same.
char* fixed_text(double x, char* out, char* end) {
    if (!(std::fabs(x) < kIntegerTextLimit))
        return std::to_chars(out, end, x, std::chars_format::fixed, 6).ptr;
    const std::uint64_t n = millionths(x);
    if (std::signbit(x)) *out++ = '-';   // a negative rounded to zero keeps its sign, as printf's does
    // The whole part (up to 2^32 once rounded), then the six decimals.
    out = std::to_chars(out, end, n / 1000000).ptr;
    *out++ = '.';
    const auto decimals = static_cast<std::uint32_t>(n % 1000000);
    put_pair(decimals / 10000, out);
    put_pair(decimals / 100 % 100, out + 2);
    put_pair(decimals % 100, out + 4);
    return out + 6;
}

}  // namespace

size_t format_point(const double p[3], char* text) {
    char* out = text;
    char* const end = text + kPointTextSize - 1;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) *out++ = ' ';
        out = fixed_text(p[k], out, end);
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

// Powers of ten that a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Whole numbers up to this are exact in a double.
constexpr std::uint64_t kExactWhole = std::uint64_t{1} << 53;

// The float nearest to digits / 10^decimals, when the quick way finds it:
// both exact in a double, their quotient is the double nearest the value,
// and the float nearest that double is the float nearest the value unless
// the double falls exactly halfway between two floats.
bool quick_float(std::uint64_t digits, int decimals, bool negative, float* value) {
    if (digits > kExactWhole || decimals >= static_cast<int>(std::size(kExactTens))) return false;
    const double quotient = static_cast<double>(digits) / kExactTens[decimals];
    std::uint64_t bits = 0;
    std::memcpy(&bits, &quotient, sizeof bits);
    constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 29) - 1;   // bits a float drops
    if ((bits & kBelowFloat) == (std::uint64_t{1} << 28)) return false;
    const float magnitude = static_cast<float>(quotient);
    *value = negative ? -magnitude : magnitude;
    return true;
}

// One number of the form the envelope writes, [-]digits[.digits], ending at
// a blank, a null byte or the end of the text; null for any other form,
// which the C library's scanner reads instead. The value is the float
// nearest to the decimal, as the scanner reads it.
const char* plain_number(const char* at, const char* end, float* value) {
    const char* p = at;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    // The digits as one whole number (exact while there are at most 19 of
    // them) and the count of those after the point.
    std::uint64_t whole = 0;
    const char* digits = p;
    for (; p < end && digit(*p); ++p) whole = 10 * whole + static_cast<std::uint64_t>(*p - '0');
    if (p == digits) return nullptr;
    std::ptrdiff_t count = p - digits;
    int decimals = 0;
    if (p < end && *p == '.') {
        const char* first = ++p;
        for (; p < end && digit(*p); ++p) whole = 10 * whole + static_cast<std::uint64_t>(*p - '0');
        decimals = static_cast<int>(std::min<std::ptrdiff_t>(p - first, 1000));
        count += p - first;
    }
    if (p < end && *p != '\0' && !blank(*p)) return nullptr;
    if (count <= 19 && quick_float(whole, decimals, negative, value)) return p;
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
    // A regular file within the largest block the host gives, read whole
    // in one read into storage left unfilled before; a directory, a device
    // or a larger file is refused before anything is asked for.
    detail::StoredFileReader file(path, detail::kPointFileLimitBytes);
    if (!file) return false;
    if (!file.read_all(&text_, &length_)) {
        text_.reset();
        length_ = 0;
        return false;
    }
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

double point_file_movement(double largest) {
    // Half the last decimal, then half a float's step at the magnitude, in
    // each of the three coordinates.
    const double per_coordinate = 0.5e-6 + std::ldexp(largest + 1e-6, -24);
    return std::sqrt(3.0) * per_coordinate;
}

int write_point(int file, const double p[3]) {
    char line[kPointTextSize];
    return CFI_write_line(file, point_line(p, line, VD_EVE_PATH_SIZE));
}

int read_points(PointLines& lines, int n, double scale, double* points) {
    for (int i = 0; i < n; ++i) {
        const char* begin = nullptr;
        const char* end = nullptr;
        float xyz[3] = {0.0f, 0.0f, 0.0f};
        if (!lines.next(&begin, &end) || !parse_point(begin, end, xyz)) return -2;
        for (int k = 0; k < 3; ++k) points[3 * i + k] = xyz[k] * scale;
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
