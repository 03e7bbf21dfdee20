// read_model.h: the model reader and the values of the model file that only it uses
#pragma once

#include <cstdint>

#include "analysis/control_block.h"
#include "analysis/model_reader.h"
#include "analysis/model_text.h"
#include "analysis/roka_capacity.h"
#include "common/file_names.h"

// Values of the model file private to the reader, kept for the whole run.
struct ModelFileValues {
    // Name of the model file, as the dialogue gave it.
    char model_file_name[kNameBufferSize + 1];
    // Title of the model, left-justified and blank-padded.
    char model_title[kTitleLength];
    // Number of boundary segment records (record 3) that follow the field stresses.
    int32_t segment_total;
    // 0 or 1: 1 adds every element's mirror image across the x axis (y -> -y).
    int32_t x_axis_symmetry;
    // 0, 1 or -1: 1 adds the mirror image across the y axis; -1 makes the x sign follow the y sign.
    int32_t y_axis_symmetry;
    // Young's modulus E (stress units).
    float youngs_modulus;
    // Poisson's ratio nu.
    float poisson_ratio;
    // Number (1..) of the segment each element belongs to, for messages: roka's element store
    // keeps them here; a reading into a store of its own leaves them alone.
    int32_t element_segment[kRokaMaxElements];
};

extern ModelFileValues model_file;

// Zero-fills the block, as at program start.
void reset_model_file_values();

// Opens the model file named through the dialogue (unit 1), reads it, derives the material
// constants, generates the elements and their right-hand sides, closes the file and reports
// "Data input complete". A model the analysis cannot work with stops the program.
void read_model();
// The same for the model file at `path`, named by the caller instead of the dialogue, for a
// caller that writes no result file: without the warning about passes beyond the display
// program's points. The file is opened by its whole path; messages name at most its first 80
// characters.
void read_model_file(const char *path);

// Reads the model file at `path` into the reader's blocks and elements as read_model does:
// the file is opened by its whole path, messages name at most its first 80 characters, and the
// file is closed at the end. False when the model is refused, the fault in reader.text.
[[nodiscard]] bool read_model_into(ModelReader &reader, const char *path);
