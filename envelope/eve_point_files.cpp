// Point-list files in the temporary directory (writing, reading, the
// remembered last path) and the storage of a whole text file as list rules
// of the part's root, with the writing of such rules back into a file.
#include "eve_internal.h"

#include "quillon.h"
#include "tessik.h"
#include "toolbox/detail/stored_file.h"
#include "toolbox/detail/finite.h"
#include "toolbox/detail/owners.h"
#include "toolbox/detail/rule_path.h"
#include "toolbox/detail/undo_scope.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace carvell::envelope {
namespace {

// The path of the last ".txt" point list saved, for the process.
char eve_points_list_filename[VD_EVE_PATH_SIZE] = "";

// snprintf cuts a path that is too long to VD_EVE_PATH_SIZE - 1 characters, so the remembered name
// always ends in a null byte.
void remember(const std::string& path) {
    std::snprintf(eve_points_list_filename, sizeof eve_points_list_filename, "%s", path.c_str());
}

// Resets a file's protection; a refusal raises the host error at `line`.
void reset_protection(const char* path, int code, int line) {
    // CFI_modify_file_protection returns nonzero on refusal, and that value becomes the error code
    // of the raised host error.
    if (const int failed = CFI_modify_file_protection(path, code, kWritableMode, 0))
        ERROR_raise(kEveSource, line, failed, "");
}

// Lines of a table file that hold a token, split at blanks (the line end
// is no token).
bool split_row(char* line, std::vector<double>* values) {
    // The vector is cleared first so that numbers from an earlier row never remain. strtok writes
    // null bytes into `line`. atof reads a token that is not a number as 0 instead of rejecting
    // the row.
    values->clear();
    for (char* token = std::strtok(line, " \r\n"); token; token = std::strtok(nullptr, " \r\n"))
        values->push_back(std::atof(token));
    return !values->empty();
}

// Reads every row of `columns` numbers; -1 on a row of another length.
int read_rows(const char* path, int columns, std::vector<double>* numbers, int* rows) {
    *rows = 0;
    // CFI_ask_file_exist returns 0 for an existing file, so a nonzero answer (a missing file) is
    // passed back unchanged as the result.
    if (const int exists = CFI_ask_file_exist(path)) return exists;
    carvell::detail::StoredFileReader stored(path, carvell::detail::kStoredTextLimitBytes);
    std::FILE* file = stored.get();
    if (!file) return -1;
    char line[VD_EVE_NAME_SIZE];
    std::vector<double> values;
    int result = 0;
    bool rest_of_line = false;
    while (std::fgets(line, sizeof line, file)) {
        // A line longer than the buffer holds is a bad row, not two rows.
        const bool whole = std::strchr(line, '\n') || std::feof(file);
        // A piece without a newline counts as whole only when it ends the file, so the last line
        // may lack its line end. Any other cut-off piece fails the whole read.
        if (rest_of_line || !whole) {
            rest_of_line = !whole;
            result = -1;
            break;
        }
        // Blank lines have no token, so they are skipped and not counted as rows.
        if (!split_row(line, &values)) continue;
        // Every row must have exactly `columns` numbers. With columns 3, a row "1 2" makes the
        // whole read -1.
        if (static_cast<int>(values.size()) != columns) {
            result = -1;
            break;
        }
        // Rows are stored flat one after another, so row r starts at index r * columns.
        numbers->insert(numbers->end(), values.begin(), values.end());
        ++*rows;
    }
    // On failure the output is emptied, so a caller never sees some rows of a bad file.
    if (result != 0) {
        numbers->clear();
        *rows = 0;
    }
    return result;
}

// The length must be strictly below VD_EVE_NAME_SIZE, which leaves room for the terminator in a
// buffer of that size.
bool fits_name(const char* text) { return std::strlen(text) < VD_EVE_NAME_SIZE; }

}  // namespace

int write_points_file(const char* path, int n, int use_pointers, const double* flat, double** pointers) {
    // An existing file has its protection reset first so that fopen can overwrite it. A refusal
    // raises the host error instead of returning.
    if (CFI_ask_file_exist(path) == 0) reset_protection(path, kTxtProtection, __LINE__);
    std::FILE* file = std::fopen(path, "wt");
    if (!file) return -1;
    char text[kPointTextSize];
    for (int i = 0; i < n; ++i) {
        // format_point ends the text with a null byte at text[length]. Putting a newline there and
        // writing length + 1 bytes gives one line per point. Without pointers, point i is read
        // from flat[3i..3i+2].
        const size_t length = format_point(use_pointers ? pointers[i] : flat + 3 * i, text);
        text[length] = '\n';
        std::fwrite(text, 1, length + 1, file);
    }
    std::fclose(file);
    // The protection is set again because the file may have just been created.
    reset_protection(path, kTxtProtection, __LINE__);
    return 0;
}

// A candidate is usable when it does not exist yet, or when its protection can be made writable.
// The plain name is tried first, then the series numbered from 0. Every candidate must stay below
// `size` characters so the caller's buffer of that size holds it with its terminator.
bool choose_point_list_path(const std::string& dir, const char* name, const char* series, int code, size_t size,
                            std::string* path) {
    auto usable = [&](const std::string& candidate) {
        return CFI_ask_file_exist(candidate.c_str()) != 0 ||
               CFI_modify_file_protection(candidate.c_str(), code, kWritableMode, 0) == 0;
    };
    std::string candidate = dir + name;
    if (candidate.size() >= size) return false;
    if (usable(candidate)) {
        *path = candidate;
        return true;
    }
    // Numbered names until one is free; a bound keeps a locked directory
    // from holding the caller forever.
    for (int i = 0; i < 10000; ++i) {
        char numbered[64];
        // `series` is a format that takes one integer, for example "points_list_eve_%d.txt" with i
        // = 3 gives "points_list_eve_3.txt".
        std::snprintf(numbered, sizeof numbered, series, i);
        candidate = dir + numbered;
        if (candidate.size() >= size) return false;
        if (usable(candidate)) {
            *path = candidate;
            return true;
        }
    }
    return false;
}

// Wraps the line in double quotes and puts a ~ before each " or ~ inside it. For example, a"b
// becomes "a~"b". A newline kept by fgets stays inside the quotes.
std::string quoted_line(const char* line) {
    std::string text = "\"";
    for (const char* c = line; *c; ++c) {
        if (*c == '"' || *c == '~') text += '~';
        text += *c;
    }
    text += '"';
    return text;
}

// Reads the file in pieces of up to 131 characters and quotes each piece. Every kLinesPerList
// pieces become one list rule under `owner`, named base, base_1, base_2 and so on. *lists counts
// only the rules that were created.
int store_file_as_lists(std::FILE* file, const char* owner, const char* base, int* lists) {
    *lists = 0;
    char line[132];   // at most 131 characters a read
    std::string text;
    int in_list = 0;
    auto close_list = [&]() -> int {
        // An empty list gives "{ }". Otherwise the trailing comma is dropped: pieces a and b give
        // {"a","b" }.
        text = in_list == 0 ? std::string("{ }") : text.substr(0, text.size() - 1) + " }";
        std::string name = base;
        // The suffix is the number of rules created so far, so names stay consecutive.
        if (*lists > 0) name += "_" + std::to_string(*lists);
        const int code = VD_RQ_create_rule_no_update(owner, name.c_str(), "list parameter modifiable", text.c_str(),
                                                      nullptr);
        if (code == 0) ++*lists;
        text = "{";
        in_list = 0;
        return code;
    };
    text = "{";
    while (std::fgets(line, sizeof line, file)) {
        text += quoted_line(line) + ",";
        // A failed rule creation stops the read, and its code is returned.
        if (++in_list == kLinesPerList)
            if (const int code = close_list()) return code;
    }
    // The last close always runs. An empty file, or a piece count that is an exact multiple of
    // kLinesPerList, therefore ends with one extra "{ }" rule.
    return close_list();
}

}  // namespace carvell::envelope

using namespace carvell::envelope;

int VD_EVE_save_sampling_points(int n, int use_pointers, GQ_VECTOR_t* flat, double** pointers) {
    // Cleared first, so after any failure VD_EVE_ask_points_list_filename gives an empty name.
    eve_points_list_filename[0] = '\0';
    // n = 0 is accepted with null arrays. With n > 0, the array that `use_pointers` selects must
    // not be null.
    if (n < 0 || (n > 0 && (use_pointers ? !pointers : !flat))) return -1;
    // Every point present and finite (a null entry among the pointers, NaN
    // or a count too large for one block is refused before any file is made).
    if (use_pointers ? !carvell::detail::count_fits(n, 3 * sizeof(double)) || !carvell::detail::finite_point_row(n, pointers)
                     : n > 0 && !carvell::detail::all_modelled(reinterpret_cast<const double*>(flat), 3LL * n))
        return -1;
    // The path is bounded by VD_EVE_PATH_SIZE, the size of the remembered-name buffer, so
    // remember() keeps it whole.
    std::string dir, path;
    if (!temporary_directory(&dir) ||
        !choose_point_list_path(dir, "points_list_eve.txt", "points_list_eve_%d.txt", kTxtProtection,
                                VD_EVE_PATH_SIZE, &path))
        return -1;
    // Anything thrown while the file is written is turned into a return code by caught_code.
    try {
        const int result = write_points_file(path.c_str(), n, use_pointers != 0, reinterpret_cast<double*>(flat),
                                             pointers);
        // The name is remembered only when the whole file was written.
        if (result == 0) remember(path);
        return result;
    } catch (...) {
        return carvell::detail::caught_code(kEveSource, __LINE__);
    }
}

void VD_EVE_ask_points_list_filename(char* out) {
    // `out` must hold VD_EVE_PATH_SIZE characters. A null `out` is ignored.
    if (out) std::snprintf(out, VD_EVE_PATH_SIZE, "%s", eve_points_list_filename);
}

int VD_EVE_read_points_list_file(const char* path, int columns, int* rows, double*** table) {
    if (rows) *rows = 0;
    if (table) *table = nullptr;
    // The outputs are zeroed before any check, so every failure leaves them as 0 and null.
    if (!path || !rows || !table || columns < 1 || !carvell::detail::count_fits(columns, sizeof(double))) return -1;
    std::vector<double> numbers;
    int count = 0;
    if (const int result = read_rows(path, columns, &numbers, &count)) return result;
    // A file with no rows (empty or only blank lines) succeeds with 0 rows and a null table.
    if (count == 0) return 0;
    // The array of row pointers stays in the SmBlock until release() hands it to the caller.
    carvell::detail::SmBlock<double*> out(static_cast<double**>(SM_calloc(count, sizeof(double*))));
    if (!out) return -1;
    for (int r = 0; r < count; ++r) {
        out[r] = static_cast<double*>(SM_alloc(columns * sizeof(double)));
        if (!out[r]) {
            // The rows made so far are freed here. The pointer array itself is left to the
            // SmBlock.
            for (int k = 0; k < r; ++k) SM_free(out[k]);
            return -1;
        }
        // Row r copies its numbers from numbers[r * columns]. With columns 3, row 2 takes indices
        // 6 to 8.
        std::memcpy(out[r], &numbers[static_cast<size_t>(r) * columns], columns * sizeof(double));
    }
    *rows = count;
    *table = out.release();
    return 0;
}

int VD_EVE_read_points_vector_file(const char* path, int* count, GQ_VECTOR_t** points) {
    if (count) *count = 0;
    if (points) *points = nullptr;
    if (!path || !count || !points) return -1;
    std::vector<double> numbers;
    int rows = 0;
    // Each line must hold exactly three numbers, one point per row.
    if (const int result = read_rows(path, 3, &numbers, &rows)) return result;
    if (rows == 0) return 0;
    auto* out = static_cast<GQ_VECTOR_t*>(SM_alloc(rows * sizeof(GQ_VECTOR_t)));
    if (!out) return -1;
    for (int i = 0; i < rows; ++i) out[i] = GQ_VECTOR_t{numbers[3 * i], numbers[3 * i + 1], numbers[3 * i + 2]};
    *count = rows;
    *points = out;
    return 0;
}

int VD_EVE_store_points_list_into_rq(const char* path, const char* name, char* out_name) {
    if (!path || !out_name) return -1;
    std::string base;
    if (name) {
        if (!*name || !fits_name(name)) return -1;
        base = name;
    } else {
        base = "%points_list";
        // The search starts at 2, so the candidates are %points_list, %points_list2, %points_list3
        // and so on. A base is taken only when neither the base rule nor its _count rule exists
        // under Root:.
        for (int i = 2; VD_RQ_ask_rule_exist("Root:", base.c_str()) ||
                        VD_RQ_ask_rule_exist("Root:", (base + "_count").c_str());
             ++i)
            base = "%points_list" + std::to_string(i);
    }
    const std::string count_name = base + "_count";
    // The count name is six characters longer than the base, so a base that fits can still fail
    // here.
    if (!fits_name(count_name.c_str())) return -1;
    carvell::detail::StoredFileReader file(path, carvell::detail::kStoredTextLimitBytes);
    if (!file) return -1;
    int lists = 0;
    const int stored = store_file_as_lists(file.get(), "Root:", base.c_str(), &lists);
    // List rules created before a failure are kept, and no count rule is made.
    if (stored != 0) return stored;
    const std::string count_text = std::to_string(lists);
    const int result = VD_RQ_create_rule_no_update("Root:", count_name.c_str(), "integer parameter modifiable",
                                                   count_text.c_str(), nullptr);
    // The base is written to out_name even when creating the count rule returned an error.
    std::snprintf(out_name, VD_EVE_NAME_SIZE, "%s", base.c_str());
    return result;
}

namespace {

// The base name of the stored point lists of an owner.
int stored_list_base(const char* owner, std::string* base) {
    *base = "points_list";
    // Without the points_list_attri_name rule, the default base "points_list" is used.
    if (!VD_RQ_ask_rule_exist(owner, "points_list_attri_name")) return 0;
    carvell::detail::RulePath path(owner, "points_list_attri_name");
    carvell::detail::SmBlock<char> value;
    if (const int code = VD_RQ_ask_string(path.text(), value.out())) return code;
    // A null, empty or too long value is refused, so the base always fits a rule name.
    if (!value || !*value.get() || !fits_name(value.get())) return -1;
    *base = value.get();
    return 0;
}

// The names follow store_file_as_lists: base, then base_1 to base_(n_lists-1). They are looked up
// under Root: whatever the owner, and missing ones are skipped. Each string is written as one
// line, and the strings and their array are freed after use.
int write_stored_lists(std::FILE* file, const std::string& base, int n_lists) {
    for (int i = 0; i < n_lists; ++i) {
        const std::string name = i == 0 ? base : base + "_" + std::to_string(i);
        if (!VD_RQ_ask_rule_exist("Root:", name.c_str())) continue;
        carvell::detail::RulePath path("Root:", name.c_str());
        int count = 0;
        char** strings = nullptr;
        // An error stops the writing. The caller closes the file.
        if (const int code = VD_RQ_ask_string_list(path.text(), &count, &strings)) return code;
        for (int k = 0; k < count; ++k) {
            std::fprintf(file, "%s\n", strings[k]);
            SM_free(strings[k]);
        }
        SM_free(strings);
    }
    return 0;
}

}  // namespace

int VD_EVEWIZ_save_points_list_file_from_rq(const char* owner, int n_lists, int mode, char* out_path) {
    if (!owner || !out_path) return -1;
    out_path[0] = '\0';
    // out_path is already empty here, so every later failure leaves it empty.
    if (n_lists < 0 || n_lists > VD_EVE_MAX_POINT_LISTS) return -1;
    const char* name = mode == VD_EVE_MODE_TXT ? "points_list_eve.txt"
                       : mode == VD_EVE_MODE_PTS ? "points_list_eve.pts" : nullptr;
    // For an unknown mode this series is never used, because the check on `name` returns first.
    const char* series = mode == VD_EVE_MODE_TXT ? "points_list_eve_%d.txt" : "points_list_eve_%d.pts";
    if (!name) return -1;
    std::string base, dir, path;
    if (const int code = stored_list_base(owner, &base)) return code;
    // Both the directory and the path are bounded by VD_EVE_NAME_SIZE, the size snprintf writes
    // into out_path.
    if (!temporary_directory(&dir, VD_EVE_NAME_SIZE) ||
        !choose_point_list_path(dir, name, series, mode, VD_EVE_NAME_SIZE, &path))
        return -1;
    std::FILE* file = std::fopen(path.c_str(), "wt");
    if (!file) return -1;
    const int written = write_stored_lists(file, base, n_lists);
    std::fclose(file);
    // After a failed write the partly written file stays on disk.
    if (written != 0) return written;
    if (const int code = CFI_modify_file_protection(path.c_str(), mode, kWritableMode, 0)) return code;
    std::snprintf(out_path, VD_EVE_NAME_SIZE, "%s", path.c_str());
    // Only a ".txt" file becomes the remembered point list.
    if (mode == VD_EVE_MODE_TXT) remember(path);
    return 0;
}
