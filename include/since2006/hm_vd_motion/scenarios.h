// Simulation scenarios (hm_vd_motion.h) that the current and 2006 releases
// export beside the others: a scenario made without saving, and the removal
// of the master's scenario folder. Decorated (C++) exports.
#ifndef CARVELL_HM_VD_MOTION_SCENARIOS_H
#define CARVELL_HM_VD_MOTION_SCENARIOS_H

#include "carvell_export.h"
#include "host_types.h"

// As HM_VD_MOTION_create_scenario, without saving anything.
CARVELL_CPP_EXPORT int HM_VD_MOTION_create_scenario_nosave(char* name, tag_t* scenario);
// Deletes the master part's scenario folder with what it holds, and writes
// the folder and the deletion's code to the host's log. Needs the caller's
// session. The deletion's code; -1 for part 0, a part without a scenario
// folder, or a folder that does not lie beside the master's part file
// (nothing deleted, nothing written).
CARVELL_CPP_EXPORT int HM_VD_MOTION_remove_scenario_folder(tag_t master);

#endif
