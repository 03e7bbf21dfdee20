// model_arrays.cpp: the one ModelArrays block of the program, zero-filled at start
#include "analysis/model_arrays.h"

ModelArrays model;

void reset_model_arrays() {
    model = ModelArrays{};
}
