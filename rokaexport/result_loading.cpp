// result_loading.cpp: reading a whole result file into memory
#include "rokaexport/result_loading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/result_framing.h"

namespace {
constexpr int32_t kMaxElements = 50;

struct Loading {
    RecordReader reader;
    std::string &error;

    bool check(RecordStatus status, const std::string &where) {
        if (status == RecordStatus::kOk) return true;
        error = where + ": " + record_status_text(status);
        return false;
    }
    bool begin(const std::string &where) { return check(record_begin(reader), where); }
    bool get(float &value, const std::string &where) {
        return check(record_get_float(reader, value), where);
    }
    bool get(int32_t &value, const std::string &where) {
        return check(record_get_int32(reader, value), where);
    }
};

bool read_all(Loading &loading, ResultSet &results) {
    if (!loading.begin("run header") || !loading.get(results.last_pass, "run header") ||
        !loading.get(results.element_count, "run header")) {
        return false;
    }
    if (results.last_pass < 0 || results.element_count < 0) {
        loading.error = "run header: negative count (last pass " +
                        std::to_string(results.last_pass) + ", element count " +
                        std::to_string(results.element_count) + ")";
        return false;
    }
    if (results.element_count > kMaxElements) {
        loading.error = "run header: " + std::to_string(results.element_count) +
                        " elements, more than the 50 the programs hold";
        return false;
    }
    if (!loading.begin("element record")) return false;
    results.elements.resize(static_cast<size_t>(results.element_count));
    for (ElementValues &element : results.elements) {
        for (float *value : {&element.elem_len, &element.norm_y, &element.norm_x}) {
            if (!loading.get(*value, "element record")) return false;
        }
    }
    // Counted in 64 bits: a last pass near the 32-bit limit must not wrap.
    const int64_t records = static_cast<int64_t>(results.last_pass) + 1;
    for (int64_t j = 0; j < records; ++j) {
        const std::string where =
            "point record " + std::to_string(j + 1) + " of " + std::to_string(records);
        if (!loading.begin(where)) return false;
        for (int32_t i = 0; i < results.element_count; ++i) {
            PointValues point;
            for (float *value : {&point.point_x, &point.point_y, &point.stress_1, &point.stress_3,
                                 &point.stress_dir, &point.disp_x, &point.disp_y,
                                 &point.strength_ratio, &point.fail_angle}) {
                if (!loading.get(*value, where)) return false;
            }
            results.points.push_back(point);
        }
    }
    return true;
}
}  // namespace

bool load_results(const std::string &path, ResultSet &results, std::string &error) {
    results = ResultSet{};
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = errno == ENOENT ? "there is no such file" : std::strerror(errno);
        return false;
    }
    Loading loading{RecordReader{}, error};
    const RecordStatus start = framing_open(loading.reader, file);
    bool ok;
    if (std::ferror(file)) {
        error = std::strerror(errno);
        ok = false;
    } else if (start == RecordStatus::kTruncated) {
        error = "the file is empty";
        ok = false;
    } else if (start != RecordStatus::kOk) {
        error = "the first byte does not start a result file";
        ok = false;
    } else {
        ok = read_all(loading, results);
    }
    std::fclose(file);
    return ok;
}
