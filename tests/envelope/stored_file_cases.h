// Every reader of a stored file given a path that names nothing it can
// hold: a directory, a device that never ends (/dev/zero) and a sparse file
// past the largest limit of any reader (1 GiB, the point file's; 64 MiB for
// text files). Each answers its named refusal at once, in bounded memory,
// and leaves the part without a new object or rule. Shared by the tests of
// every release, which build these readers from the same sources.
#ifndef CARVELL_TESTS_ENVELOPE_STORED_FILE_CASES_H
#define CARVELL_TESTS_ENVELOPE_STORED_FILE_CASES_H

#include "host_testing.h"
#include "lurvane.h"
#include "omvra.h"
#include "quillon.h"
#include "tessik.h"
#include "vd_eve.h"
#include "vd_evt.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace envelope_test {

// A sparse file of `bytes` bytes: nothing of it is stored on disk.
inline bool make_sparse_file(const std::string& path, long long bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool sized = ::ftruncate(fd, static_cast<off_t>(bytes)) == 0;
    ::close(fd);
    return sized;
}

// Runs every reader on the three paths (the directory and the sparse file
// made under `dir`) in the part, and checks each refusal.
inline void expect_stored_file_readers_refuse(const std::string& dir, tag_t part) {
    const std::string folder = dir + "/a_folder.txt";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string huge = dir + "/huge.txt";
    ASSERT_TRUE(make_sparse_file(huge, (1LL << 30) + 1));
    const struct {
        const char* what;
        std::string path;
        bool past_limit;
    } paths[] = {{"a directory", folder, false},
                 {"a device that never ends", "/dev/zero", false},
                 {"a file past the limit", huge, true}};

    int rows = 7, n = 7, count = 7, handle = 0;
    long records = 7;
    bool header = true;
    double** table = nullptr;
    GQ_VECTOR_t* vectors = nullptr;
    double** first = nullptr;
    double** second = nullptr;
    tag_t body = 0, instance = 0;
    char name[VD_EVE_NAME_SIZE] = "";
    double placement[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // The host's line readers hold one line at a time: any regular file is
    // theirs to open (kOpened), however large; every other reader holds the
    // file whole or stores it, and refuses one past its limit.
    constexpr int kOpened = 0;
    const struct {
        const char* reader;
        std::function<int(const char*)> read;
        int refusal;
        int past_limit;
    } readers[] = {
        {"point file of the convex solid", [&](const char* p) { return VD_EVE_create_bv_body_from_points(p, 4, &body); }, -1, -1},
        {"point-list table", [&](const char* p) { return VD_EVE_read_points_list_file(p, 3, &rows, &table); }, -1, -1},
        {"point vectors", [&](const char* p) { return VD_EVE_read_points_vector_file(p, &n, &vectors); }, -1, -1},
        {"point list into rules", [&](const char* p) { return VD_EVE_store_points_list_into_rq(p, "pts", name); }, -1, -1},
        {"tool data into rules", [&](const char* p) { return VD_EVT_store_data_file_into_rq(p, "Root:", VD_EVT_DATA_SPINDLE); }, -1, -1},
        {"spindle records counted", [&](const char* p) { return VD_EVT_count_spindle_pts(p, &header, &records); }, -1, -1},
        {"spindle file", [&](const char* p) { return VD_EVTWIZ_read_spindle_file(p, 1, &count, &first, &second); }, -1, -1},
        {"part file", [&](const char* p) { return VD_EVTWIZ_add_component_to_assy(part, p, "", "X", placement, &instance); }, HM_ERR_FILE, HM_ERR_FILE},
        {"host line reader", [&](const char* p) { const int rc = hc4504(p, 1, 4, &handle); if (rc == 0) hc4540(handle); return rc; }, HM_ERR_FILE, kOpened},
        {"host scratch reader", [&](const char* p) { const int rc = CFI_open_file(p, CFI_OPEN_READ, 87, 2, &handle); if (rc == 0) CFI_close_file(handle); return rc; }, HM_ERR_FILE, kOpened},
    };
    const int objects = host_testing::count_objects(part);
    for (const auto& path : paths)
        for (const auto& r : readers) {
            SCOPED_TRACE(testing::Message() << r.reader << " given " << path.what);
            EXPECT_EQ(r.read(path.path.c_str()), path.past_limit ? r.past_limit : r.refusal);
            EXPECT_EQ(host_testing::count_objects(part), objects) << "objects left in the part";
            EXPECT_EQ(body, 0u);
            EXPECT_EQ(table, nullptr);
            EXPECT_EQ(vectors, nullptr);
            EXPECT_EQ(first, nullptr);
            EXPECT_EQ(second, nullptr);
            EXPECT_FALSE(VD_RQ_ask_rule_exist("Root:", "pts"));
            EXPECT_FALSE(VD_RQ_ask_rule_exist("Root:", "spindle_file_data"));
        }
    EXPECT_EQ(host_testing::open_text_files(), 0);
}

}  // namespace envelope_test

#endif
