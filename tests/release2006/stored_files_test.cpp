// The 2006 release's readers of stored files, built from the envelope
// family's sources on the 2006 host: a directory, a device and a file past
// their limit are refused with their named status and leave the part as it
// was.
#include "../envelope/eve_fixtures.h"
#include "../envelope/stored_file_cases.h"

namespace {

class StoredFiles2006Test : public eve_test::EveTest {};

TEST_F(StoredFiles2006Test, ReadersRefuseADirectoryADeviceAndAFilePastTheirLimit) {
    envelope_test::expect_stored_file_readers_refuse(dir_, part_);
}

}  // namespace
