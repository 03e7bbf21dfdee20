// derived_constants.h: the material constants and image-loop limits derived from record 1
#pragma once

struct ControlBlock;
struct ModelFileValues;

// pi, 2 (1 - nu), the stress and displacement kernels, 3 - 4 nu and the shear modulus from
// the model file's Young's modulus and Poisson's ratio, in single precision and in order.
void derive_material_constants(ControlBlock &control, const ModelFileValues &file);
// point_symmetric and the two image-loop limits from the model file's symmetry codes.
void set_symmetry_controls(ControlBlock &control, const ModelFileValues &file);
