// Stone impingement: the display grid of the faces that the stones hit,
// which only the current release exports.
#ifndef CARVELL_HM_VD_SI_GRID_H
#define CARVELL_HM_VD_SI_GRID_H

#include "carvell_export.h"
#include "host_types.h"

/* Display grid counts (u, v) on a face, or on every face of a body (the
   prototype's, for an occurrence): 0, -1 (no object), -2 (neither face nor
   body), or the host's code; on failure the part is left as it was. */
CARVELL_C_EXPORT int HM_VD_SI_set_grid(tag_t object, int u_count, int v_count);

#endif
