// Faces extracted as sheets and sewn into one sheet: what the mirror,
// glazing and windshield tools share (defined in toolbox/hm_vd_bodies_sew.cpp;
// not exported).
#ifndef CARVELL_DETAIL_SEW_FACES_H
#define CARVELL_DETAIL_SEW_FACES_H

#include "host_types.h"

// Extracts each face as a sheet and, for n above 1, sews the first n - 1
// onto the last at five times the distance tolerance. After a sew the array holds the sewn sheet followed by
// any sheets the sew could not join (count 1 only when every face went into
// the one sheet); a failed sew leaves the extracted sheets (count n). Faces
// that cannot be extracted are left out. Always 0; the caller frees the array.
int extract_and_sew_faces(int n, const tag_t* faces, int* count, tag_t** sheets);
// As extract_and_sew_faces, except that a failed sew gives count 0, a null
// array and no sheets left in the part.
int extract_and_sew_faces_with_disjoint(int n, const tag_t* faces, int* count, tag_t** sheets);

#endif
