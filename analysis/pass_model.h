// pass_model.h: the engine's model of the program blocks, which every pass works through
//
// roka keeps its elements, loads and results in its two fixed blocks; before each pass the
// element geometry, the material constants and the symmetry are copied into the engine's model
// and its image table, with the 32-bit values the reader computed.
#pragma once

#include <cstdint>

#include "engine/failure.h"
#include "engine/point_evaluation.h"
#include "engine/point_kernels.h"

// Fills the engine's model and image table from the program blocks; stops on symmetry limits
// that would give more than two signs along an axis.
void collect_images();
// The image table and constants of the last collect_images.
const ImageTable &pass_images();
const ElasticConstants &pass_constants();
// The image table with the loads of the model arrays, for evaluating points after pass 0.
SolvedBoundary<float> pass_boundary();
// The strength constants of the control block.
HoekBrown pass_strength();

// The terms of result point i against every element, as build_influence found them for this
// pass; point_displacements of the same pass reuses them. roka's elements fit one block.
WholeModelTerms &pass_terms(int32_t i);

// Row i (index) of the six influence matrices of the pass, from element `first` on.
InfluenceRows<float> influence_rows(int32_t i, int32_t first);
// The slot of result point i's own element when it takes the self terms (pass 0), else kNoSlot.
int32_t self_slot(int32_t i);
// Stops the run: result point `point` (index) lies on an end point of the image in `slot`.
[[noreturn]] void stop_on_end_point(int32_t point, int32_t slot);
