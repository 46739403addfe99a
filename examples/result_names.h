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

// The work part's last object in the order of making (0 when it has none):
// what a later call makes comes after it.
inline tag_t last_object() {
    const tag_t part = HM_ASSEM_ask_work_part();
    tag_t last = 0;
    for (tag_t t = HM_OBJ_cycle_all(part, 0); t; t = HM_OBJ_cycle_all(part, t)) last = t;
    return last;
}

// Names each curve (line, arc, conic or spline) without a name that the
// work part gained after `last`; answers how many.
inline int name_unnamed_curves_after(tag_t last, const char* name) {
    const tag_t part = HM_ASSEM_ask_work_part();
    int done = 0;
    for (tag_t t = HM_OBJ_cycle_all(part, last); t; t = HM_OBJ_cycle_all(part, t)) {
        int type = 0, subtype = 0;
        char had[2] = "";
        if (HM_OBJ_ask_type_and_subtype(t, &type, &subtype) != 0 || HM_OBJ_ask_name(t, had, sizeof had) != 0 ||
            had[0] != '\0')
            continue;
        if (type == HM_line_type || type == HM_circle_type || type == HM_conic_type || type == HM_spline_type)
            done += HM_OBJ_set_name(t, name) == 0;
    }
    return done;
}

}  // namespace result_names

#endif
