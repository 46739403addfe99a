// Names the examples give their result objects, so that each comes out of
// the STEP file under what it is rather than as "layer <n> curve". A name
// the library gave an object stays: only objects without a name are named.
#ifndef CARVELL_EXAMPLES_RESULT_NAMES_H
#define CARVELL_EXAMPLES_RESULT_NAMES_H

#include "omvra.h"

namespace result_names {

// Names the object unless it is null or already has a name; answers it.
inline tag_t named(tag_t object, const char* name) {
    char had[2] = "";
    if (object && HM_OBJ_ask_name(object, had, sizeof had) == 0 && had[0] == '\0') HM_OBJ_set_name(object, name);
    return object;
}

// Names each object of the list that has no name yet; answers how many.
inline int name_unnamed(hm_list_p_t list, const char* name) {
    int count = 0, done = 0;
    if (!list || HM_MODL_ask_list_count(list, &count) != 0) return 0;
    for (int i = 0; i < count; ++i) {
        tag_t object = 0;
        char had[2] = "";
        if (HM_MODL_ask_list_item(list, i, &object) != 0 || !object) continue;
        if (HM_OBJ_ask_name(object, had, sizeof had) != 0 || had[0] != '\0') continue;
        done += HM_OBJ_set_name(object, name) == 0;
    }
    return done;
}

}  // namespace result_names

#endif
