// The hull enlargement's trace rule as the 2006 release has it: the offsets
// write no trace lines.
#include "envelope/eve_internal.h"

namespace carvell::envelope {

bool enlarge_traces() { return false; }

}  // namespace carvell::envelope
