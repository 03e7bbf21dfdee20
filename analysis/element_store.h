// element_store.h: where the model reader puts the boundary elements it generates
#pragma once

#include <cstdint>
#include <functional>

// The per-element arrays of a model being read, element k at index k - 1. roka's store is its
// static blocks; a program that solves larger models hands in arrays of its own that grow.
struct ElementStore {
    // Start and end point of each element.
    float *start_x, *start_y, *end_x, *end_y;
    // Its midpoint.
    float *point_x, *point_y;
    // Its unit normal (-dy / L, dx / L) and its length L.
    float *norm_x, *norm_y, *elem_len;
    // Number (1..) of the segment it belongs to, for messages.
    int32_t *element_segment;
    // Most elements the model may have.
    int32_t capacity;
    // Makes the arrays hold at least `count` (<= capacity) elements, keeping those already there,
    // and points the fields above at them; empty where the arrays hold `capacity` from the start.
    std::function<void(ElementStore &store, int32_t count)> grow;
};

// roka's store: the arrays of `model` and `model_file`, kRokaMaxElements of each.
ElementStore roka_element_store();

// Makes room in `store` for `count` elements before they are generated.
void reserve_elements(ElementStore &store, int32_t count);
