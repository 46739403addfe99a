// The point-cloud envelope wizard's reference orientation and child-part
// enquiry in the 2006 release's forms: the reference orientation from the
// host's older C points, and the child-part enquiry into an array that the
// caller sizes. Decorated (C++) exports; included by vd_eve.h.
#ifndef CARVELL_VD_EVE_RELEASE_FORMS_H
#define CARVELL_VD_EVE_RELEASE_FORMS_H

#include "carvell_export.h"
#include "host_types.h"

// The three axis points, in order, as the rows of the orientation matrix.
// 0; -1 for a null argument. The caller keeps: axes holds three points and
// matrix room for nine doubles.
CARVELL_CPP_EXPORT int VD_EVEWIZ_create_reference_csys(PNT3_s* axes, double* matrix);
// Writes the component's subtree into array from index *count on: the
// component itself when *count is 0, then its part-occurrence children in
// order, each followed by its own subtree; *count grows by the number
// written. The caller sizes the array for all of them: it holds *count
// entries already and room for the whole subtree after them (the library
// cannot see its size). 0; -1 (nothing written, *count unchanged) for null
// arguments, a negative count, a tag that is no component, or a count that
// would pass the largest int.
CARVELL_CPP_EXPORT int VD_EVEWIZ_ask_child_part_tags(unsigned component, int* count, unsigned* array);

#endif
