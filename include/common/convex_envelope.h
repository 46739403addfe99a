// Point-cloud envelope: the rule-language function that makes the convex
// solid of points carried through a series of frames, which every release
// exports (plain name). Units, frames and memory as point_cloud_envelope.h
// states them; the 2003 release holds this function of the family alone.
#ifndef CARVELL_CONVEX_ENVELOPE_H
#define CARVELL_CONVEX_ENVELOPE_H

#include "carvell_export.h"
#include "gostrel.h"
#include "istrane.h"

// The rule language's code for a value of the wrong kind, and for a
// component whose part cannot be loaded.
#define EVE_ERR_WRONG_VALUE 1105004

// Places the n_points point values of `point_list` (kind point, part units)
// at every frame of the list in slot 4 (the first copy carried from the
// reference frame in slot 3 to the first frame, the others from the first
// frame to theirs), offsets them by the pairs of the list in slot 6 in the
// mode of slot 5 (0 extend, other enlarge: the offsets of point_cloud_envelope.h), and makes
// the convex solid of the result. Writes the body (0 when none) into
// slots[0].tag. With n_points <= 0 the body is a block of 0.001 kernel units
// at the origin. Returns 0; -1 (null slots, KWII_TMP_DIR unset);
// EVE_ERR_WRONG_VALUE (a point, frame or offset value of the wrong kind;
// nothing built); the solid's code (-2 and below, or a host code) when no
// body was made; or a failing host call's code. Opens and closes its own
// host-API session.
CARVELL_C_EXPORT int gen_convex_envelope(KBL_arg_slot_t* slots, int n_points, x_DList point_list);

#endif
