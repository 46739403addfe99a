// omvra: the older names that only the 2003 host defines: the grid counts
// and Boolean of its modelling interface, the joint and motion-input calls of
// its motion interface, and the scenario made and saved in one call.
#ifndef CARVELL_HOST2003_OMVRA_OLDER_H
#define CARVELL_HOST2003_OMVRA_OLDER_H

#include "host_types.h"

/* ---- objects and bodies ---- */
// hm5401_ is hm5401; hm6520_ is the older Boolean of two bodies, of which
// operation 2 (subtract) is offered: the tool is taken from the target in place (the
// target holds every piece left, the tool is consumed) and *body_count is the
// number of connected pieces. A tool covering the whole target leaves no
// piece: the target is consumed with the tool and the answer is 0 with
// *body_count 0. HM_ERR_GEOMETRY, with nothing changed, when the kernel
// fails.
HOST_C_API int hm5401_(tag_t face, int u_count, int v_count);
HOST_C_API int hm6520_(tag_t target, tag_t tool, int operation, int* body_count);

/* ---- motion ---- */
// A joint of the current mechanism from a library joint code (3 to 16 in
// pairs: 3, 4 revolute ... 15, 16 planar; any other code makes no joint),
// its name, its two links (the second 0: ground) and its two orientation
// frames (matrix objects). The joint's direction on each link is the frame's
// X axis for codes 11 and 12, else its Z axis. The frames carry no position,
// and the host makes none up: the joint has no position (HM_MOTION_ask_joint
// answers both origin fields 0), and whatever needs one (solving the
// mechanism's motion, its articulation) refuses the mechanism with
// HM_ERR_NO_POSITION. The codes of HM_MOTION_create_joint but the origin's,
// and HM_ERR_WRONG_TYPE for a frame that is no matrix object.
HOST_C_API int hc6011(int code, const char* name, tag_t first_link, tag_t second_link, tag_t first_frame,
                      tag_t second_frame, tag_t* joint);
// A motion input on a joint by the library's kinds: 1 a function of the one
// line of text (at most 199 characters), 3 three constants, 4 harmonic (four
// values), any other none; count is not read. The codes of
// HM_MOTION_set_joint_motion_input; HM_ERR_NULL_POINTER for kind 1 without a
// text or kinds 3 and 4 without values.
HOST_C_API int hc6025(tag_t joint, int kind, const char* text, double* values, int count);

/* ---- simulation scenarios ---- */
// A scenario part of the name derived from the root part, added to the master's scenarios and saved; the master's motion
// part is cleaned up. *scenario is the new part; the work part stays. 0, or
// HM_ERR_NULL_POINTER, or the code of the scenario module's failure (the
// model is then as it was and *scenario 0). A root part that is a scenario
// part already gives HM_ERR_BAD_ARGUMENT.
HOST_C_API int HM_SF_create_scenario(const char* name, tag_t* scenario);

#endif
