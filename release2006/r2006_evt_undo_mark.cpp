// An undo mark that the host did not set, as the 2006 release reports it:
// the host's internal error "Failed to set UNDO mark - code %d", raised and
// caught at once; the check returns the mark's code, the one the text names.
#include "envelope/evt_undo_mark.h"

#include "toolbox/detail/undo_scope.h"

#include "quillon.h"

#include <cstdio>

namespace carvell::envelope {

int evt_undo_mark_failed(const char* source, int line, int code) {
    char text[64];
    std::snprintf(text, sizeof text, "Failed to set UNDO mark - code %d", code);
    try {
        ERROR_internal(source, line, text);
    } catch (...) {
        // The internal error is consumed here; its own code is not the answer.
        (void)detail::caught_code(source, line);
        return code;
    }
}

}  // namespace carvell::envelope
