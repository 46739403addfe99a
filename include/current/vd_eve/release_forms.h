// The point-cloud envelope wizard's reference orientation and child-part
// enquiry in the current release's forms: the axis points as the host's
// points, the subtree into an array that the library grows. Decorated (C++)
// exports; included by vd_eve.h.
#ifndef CARVELL_VD_EVE_RELEASE_FORMS_H
#define CARVELL_VD_EVE_RELEASE_FORMS_H

#include "carvell_export.h"
#include "host_types.h"
#include "quillon.h"

// The three axis points, in order, as the rows of the orientation matrix.
// 0; -1 for a null argument.
CARVELL_CPP_EXPORT int VD_EVEWIZ_create_reference_csys(Korvath::Math::Point3 axes[3], double matrix[9]);
// Appends the component's subtree to *array (SM_realloc'd; the caller frees
// it): the component itself when *count is 0, then its part-occurrence
// children in order, then each child's subtree the same way. 0; -1 (nothing
// changed) for null arguments or a tag that is no component.
CARVELL_CPP_EXPORT int VD_EVEWIZ_ask_child_part_tags(tag_t component, int* count, tag_t** array);

#endif
