// card_models.h: model files of many circular openings, for the reader's tests and measurements
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/card_model.h"

// The text of a model file and the applied-stress records it holds.
struct RingModel {
    std::string text;
    std::vector<AppliedStress> applied;
};

// `openings` circles of radius 1 on a square lattice of spacing 4, each as two half arcs of
// `per_half` elements in a uniform field (10, 20): opening k (from 0) is segments 2k + 1 and
// 2k + 2, given with decreasing bearings (the rock inside) when k is in `reversed`, and carries
// the support pressure 0.01 (k + 1) on its first half.
RingModel ring_model(int32_t openings, int32_t per_half, const std::vector<int32_t> &reversed = {});
