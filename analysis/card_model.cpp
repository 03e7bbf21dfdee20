// card_model.cpp: a card model file read with roka's reader into storage sized at run time
//
// Each reading has blocks of its own, on its stack, which roka's reader fills as it fills roka's
// static ones; the elements never touch roka's 50-element arrays. Each segment's elements are
// generated again in 64-bit reals, and the reader checks those. A fault comes back from the
// reader's routines as their false, and ends as the returned status.
#include "analysis/card_model.h"

#include <algorithm>
#include <utility>

#include "analysis/control_block.h"
#include "analysis/model_reader.h"
#include "analysis/model_text.h"
#include "analysis/read_model.h"
#include "analysis/wide_elements.h"

namespace {
// Element arrays that grow as the segments are read.
class GrowingElements {
  public:
    // A store over these arrays, empty until the reader makes room.
    ElementStore store(int32_t capacity) {
        ElementStore store{};
        store.capacity = capacity;
        store.grow = [this](ElementStore &grown, int32_t count) { resize(grown, count); };
        return store;
    }
    // Replaces the segment's elements from first_new on by their 64-bit generation.
    void take_segment(const ControlBlock &control, const ElementStore &store, int32_t first_new) {
        append_wide_elements(control, &wide_);
        store_wide_elements(wide_, first_new,
                            static_cast<int32_t>(wide_.start_x.size()) - first_new, store);
    }
    // Moves the 64-bit ends and the segment numbers of the first `count` elements into `model`.
    void move_into(CardModel &model, int32_t count) {
        for (std::vector<double> *v :
             {&wide_.start_x, &wide_.start_y, &wide_.end_x, &wide_.end_y}) {
            v->resize(count);
        }
        segment_.resize(count);
        model.start_x = std::move(wide_.start_x);
        model.start_y = std::move(wide_.start_y);
        model.end_x = std::move(wide_.end_x);
        model.end_y = std::move(wide_.end_y);
        model.element_segment = std::move(segment_);
    }

  private:
    void resize(ElementStore &store, int32_t count) {
        if (static_cast<size_t>(count) <= segment_.size()) return;
        // Doubling keeps the copies of many small segments linear in the element count.
        const size_t size = std::max<size_t>(count, 2 * segment_.size());
        for (std::vector<float> *v : {&start_x_, &start_y_, &end_x_, &end_y_, &point_x_, &point_y_,
                                      &norm_x_, &norm_y_, &elem_len_}) {
            v->resize(size);
        }
        segment_.resize(size);
        store.start_x = start_x_.data();
        store.start_y = start_y_.data();
        store.end_x = end_x_.data();
        store.end_y = end_y_.data();
        store.point_x = point_x_.data();
        store.point_y = point_y_.data();
        store.norm_x = norm_x_.data();
        store.norm_y = norm_y_.data();
        store.elem_len = elem_len_.data();
        store.element_segment = segment_.data();
    }

    std::vector<float> start_x_, start_y_, end_x_, end_y_, point_x_, point_y_;
    std::vector<float> norm_x_, norm_y_, elem_len_;
    std::vector<int32_t> segment_;
    WideElements wide_;
};

// "FILE:LINE: what is wrong where", as a project file's faults read; without a line, "FILE:
// what failed"; then where the reading may have gone astray, if a record ran on past a line end.
std::string fault_message(ModelText &text) {
    const ModelTextFault &fault = text.fault;
    std::string message = text.file_name;
    if (fault.line > 0) message += ":" + std::to_string(fault.line);
    message += ": ";
    if (fault.code == kErrorFileNotFound) {
        message += "the file does not exist";
    } else if (fault.line > 0) {
        message += fault.detail;
    } else {
        message += std::string(fault.error_class) + " error: " + fault.detail;
    }
    char hint[160];
    if (statement_run_on_hint(text, hint, sizeof hint)) message += std::string("; ") + hint;
    return message;
}

std::string trimmed_title(const ModelFileValues &file) {
    const std::string title(file.model_title, kTitleLength);
    const size_t last = title.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : title.substr(0, last + 1);
}

void copy_scalars(const ControlBlock &control, const ModelFileValues &file, CardModel &model) {
    model.title = trimmed_title(file);
    model.field_stress_mode = control.field_stress_mode;
    model.uniform_sxx = control.uniform_sxx;
    model.uniform_syy = control.uniform_syy;
    model.unit_weight = control.unit_weight;
    model.k_ratio = control.k_ratio;
    model.x_axis_symmetry = file.x_axis_symmetry;
    model.y_axis_symmetry = file.y_axis_symmetry;
    model.solver_sweeps = control.solver_sweeps;
    model.last_pass = control.last_pass;
    model.pass_step = control.pass_step;
    model.youngs_modulus = file.youngs_modulus;
    model.poisson_ratio = file.poisson_ratio;
    model.ucs = control.ucs;
    model.hb_m = control.hb_m;
    model.hb_s = control.hb_s;
}
}  // namespace

Status read_card_model(const std::string &path, int32_t capacity, CardModel *out) {
    ControlBlock control{};
    ModelFileValues file{};
    CardModel model;
    GrowingElements elements;
    ModelReading reading{
        elements.store(capacity), false,
        [&model](const ControlBlock &c) {
            model.applied_stresses.push_back({c.load_first, c.load_last, c.press_x, c.press_y});
        },
        [&model, &elements](const ControlBlock &c, const ElementStore &store, int32_t first_new) {
            model.segments.push_back({c.seg_count, c.seg_v1, c.seg_v2, c.seg_v3, c.seg_v4,
                                      c.seg_radius, c.seg_ratio, c.seg_incl});
            elements.take_segment(c, store, first_new);
        }};
    ModelReader reader{control, file, std::move(reading)};
    if (!read_model_into(reader, path.c_str())) return Status::error(fault_message(reader.text));
    copy_scalars(control, file, model);
    elements.move_into(model, control.element_count);
    *out = std::move(model);
    return Status();
}
