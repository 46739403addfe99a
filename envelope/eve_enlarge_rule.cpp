// The hull enlargement's trace rule as this release has it: the offsets
// trace under the debug key "envelope_offset_points" at checking level 1 or
// more.
#include "eve_internal.h"

#include "quillon.h"

namespace carvell::envelope {

bool enlarge_traces() { return MACH__checking_level >= 1 && RDEBUG_ask_flag("envelope_offset_points", true) == 1; }

}  // namespace carvell::envelope
