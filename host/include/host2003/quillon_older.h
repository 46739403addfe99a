// quillon: the system services that only the 2003 host has, the dynamic
// arrays (CARR_).
#ifndef CARVELL_HOST2003_QUILLON_OLDER_H
#define CARVELL_HOST2003_QUILLON_OLDER_H

#include "host_types.h"

// A growing array of elements of one size, held in the memory manager's
// blocks (so the live-block count sees them until CARR_free).
typedef struct CARR_array_s* CARR_array_t;
// A new empty array of elements of element_size bytes: 0,
// HM_ERR_NULL_POINTER or HM_ERR_BAD_ARGUMENT (size below 1); *array null
// on failure.
HOST_C_API int CARR_create(int element_size, CARR_array_t* array);
// Appends count elements copied from `elements`: 0, HM_ERR_NULL_POINTER,
// HM_ERR_BAD_ARGUMENT (a negative count, or more than one block of 1 GiB
// would hold); nothing is appended on failure.
HOST_C_API int CARR_append(CARR_array_t array, const void* elements, int count);
// Elements held (0 for a null array).
HOST_C_API int CARR_ask_count(CARR_array_t array);
// The elements, one after the other (null when empty or null); valid until
// the next append.
HOST_C_API void* CARR_ask_data(CARR_array_t array);
// Frees the array and its elements; null: nothing.
HOST_C_API void CARR_free(CARR_array_t array);

#endif
