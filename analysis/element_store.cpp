// element_store.cpp: roka's element store over its static blocks
#include "analysis/element_store.h"

#include "analysis/model_arrays.h"
#include "analysis/read_model.h"

ElementStore roka_element_store() {
    return ElementStore{model.start_x,    model.start_y,
                        model.end_x,      model.end_y,
                        model.point_x,    model.point_y,
                        model.norm_x,     model.norm_y,
                        model.elem_len,   model_file.element_segment,
                        kRokaMaxElements, {}};
}

void reserve_elements(ElementStore &store, int32_t count) {
    if (store.grow) store.grow(store, count);
}
