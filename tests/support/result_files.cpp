// result_files.cpp: result files for the tests, written and read through the shared records
#include "tests/support/result_files.h"

#include <cmath>
#include <cstdio>

#include "common/result_reader.h"

ResultModel circle_model(int32_t elements, int32_t last_pass, float radius) {
    ResultModel model;
    model.last_pass = last_pass;
    model.element_count = elements;
    const double pi = 3.14159265358979;
    std::vector<double> mid_x, mid_y, nx, ny;
    for (int32_t i = 0; i < elements; ++i) {
        double b1 = 2.0 * pi * i / elements, b2 = 2.0 * pi * (i + 1) / elements;
        double sx = radius * std::sin(b1), sy = radius * std::cos(b1);
        double ex = radius * std::sin(b2), ey = radius * std::cos(b2);
        double dx = ex - sx, dy = ey - sy, length = std::hypot(dx, dy);
        model.elem_len.push_back(static_cast<float>(length));
        model.norm_y.push_back(static_cast<float>(dx / length));
        model.norm_x.push_back(static_cast<float>(-dy / length));
        mid_x.push_back((sx + ex) / 2.0);
        mid_y.push_back((sy + ey) / 2.0);
        nx.push_back(-dy / length);
        ny.push_back(dx / length);
    }
    for (int32_t k = 0; k <= last_pass; ++k) {
        for (int32_t i = 0; i < elements; ++i) {
            PointValues p{};
            double x = mid_x[i] + k * nx[i], y = mid_y[i] + k * ny[i];
            double r = std::hypot(x, y), q = radius * radius / (r * r);
            p.point_x = static_cast<float>(x);
            p.point_y = static_cast<float>(y);
            p.stress_1 = static_cast<float>(20.0 * (1.0 + q) + 3.0 * std::sin(3.0 * i));
            p.stress_3 = static_cast<float>(10.0 * (1.0 - q) - 2.0);
            p.stress_dir = static_cast<float>(std::atan2(x, y) + 0.3 * k);
            p.disp_x = static_cast<float>(-0.4 * q * x / r + 0.05 * y / radius);
            p.disp_y = static_cast<float>(-0.7 * q * y / r);
            p.strength_ratio = 0.5f + 0.25f * static_cast<float>(k);
            p.fail_angle = i % 2 == 0 ? 45.0f : 95.0f;
            model.points.push_back(p);
        }
    }
    return model;
}

void write_result_file(const std::string &path, const ResultModel &model, int32_t point_records,
                       bool end_marker) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    RecordWriter writer{};
    framing_start_file(writer, file);
    put_run_header(writer, {model.last_pass, model.element_count});
    for (size_t i = 0; i < model.elem_len.size(); ++i) {
        put_element(writer, {model.elem_len[i], model.norm_y[i], model.norm_x[i]});
    }
    record_finish(writer);
    size_t per_record = static_cast<size_t>(model.element_count > 0 ? model.element_count : 0);
    size_t records = model.element_count > 0 ? model.points.size() / per_record
                                             : static_cast<size_t>(model.last_pass + 1);
    if (point_records >= 0 && static_cast<size_t>(point_records) < records) records = point_records;
    for (size_t j = 0; j < records; ++j) {
        for (size_t i = j * per_record; i < (j + 1) * per_record; ++i) {
            put_point(writer, model.points[i]);
        }
        record_finish(writer);
    }
    if (end_marker) framing_finish_file(writer);
    std::fclose(file);
}

void write_custom_file(const std::string &path, int32_t last_pass, int32_t element_count,
                       int32_t elements_written, int32_t point_records, int32_t values_per_point) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    RecordWriter writer{};
    framing_start_file(writer, file);
    put_run_header(writer, {last_pass, element_count});
    for (int32_t i = 0; i < 3 * elements_written; ++i) record_put_float(writer, 1.0f);
    record_finish(writer);
    for (int32_t j = 0; j < point_records; ++j) {
        for (int32_t i = 0; i < values_per_point; ++i) record_put_float(writer, 0.5f);
        record_finish(writer);
    }
    framing_finish_file(writer);
    std::fclose(file);
}

bool read_result_file(const std::string &path, ResultModel &model) {
    ResultReader reader;
    bool ok = result_open(reader, path.c_str(), kNoPointLimit) == ResultStatus::kOk;
    if (ok) {
        model.last_pass = reader.header.last_pass;
        model.element_count = reader.header.element_count;
        ElementValues elements[kMaxElements];
        ok = result_read_elements(reader, elements) == ResultStatus::kOk;
        for (int32_t i = 0; ok && i < model.element_count; ++i) {
            model.elem_len.push_back(elements[i].elem_len);
            model.norm_y.push_back(elements[i].norm_y);
            model.norm_x.push_back(elements[i].norm_x);
        }
    }
    for (int32_t j = 0; ok && j <= model.last_pass; ++j) {
        PointValues points[kMaxElements];
        ok = result_read_pass(reader, points) == ResultStatus::kOk;
        if (ok) model.points.insert(model.points.end(), points, points + model.element_count);
    }
    result_close(reader);
    return ok;
}
