// rostval: the 2003 host's names of two of the kernel's globals, the same
// storage as srfc1 and pxsfac (rostval.h); only that host defines them.
// C++ callers only (references).
#ifndef CARVELL_HOST2003_ROSTVAL_OLDER_H
#define CARVELL_HOST2003_ROSTVAL_OLDER_H

#include "rostval.h"

#ifdef __cplusplus
HOST_API extern double& srfc1_;
HOST_API extern double (&pxsfac_)[2];
#endif

#endif
