// result_loading.cpp: reading a whole result file into memory
#include "rokaexport/result_loading.h"

#include "common/result_reader.h"
#include "rokaexport/point_rows.h"

namespace {
// The reader's record of a refusal; its text names the record and the fault.
bool refused(ResultReader &reader, std::string &error) {
    error = reader.text;
    result_close(reader);
    return false;
}
}  // namespace

bool load_results(const std::string &path, ResultSet &results, std::string &error) {
    results = ResultSet{};
    ResultReader reader;
    // The whole file is held in memory, so no point limit beyond the file's own size.
    if (result_open(reader, path.c_str(), kNoPointLimit) != ResultStatus::kOk) {
        return refused(reader, error);
    }
    results.last_pass = reader.header.last_pass;
    results.element_count = reader.header.element_count;
    results.elements.resize(static_cast<size_t>(results.element_count));
    if (result_read_elements(reader, results.elements.data()) != ResultStatus::kOk ||
        result_check_record_end(reader) != ResultStatus::kOk ||
        result_check_elements_finite(reader, results.elements.data()) != ResultStatus::kOk) {
        return refused(reader, error);
    }
    // Pass by pass, so memory grows with what the file really holds, not with its header.
    PointValues pass[kMaxElements];
    for (int64_t k = 0; k <= results.last_pass; ++k) {
        if (result_read_pass(reader, pass) != ResultStatus::kOk ||
            result_check_record_end(reader) != ResultStatus::kOk ||
            result_check_points_finite(reader, pass) != ResultStatus::kOk) {
            return refused(reader, error);
        }
        results.points.insert(results.points.end(), pass, pass + results.element_count);
    }
    // A file that ends early or runs on is not the file the header describes.
    if (result_read_end(reader) != ResultStatus::kOk) return refused(reader, error);
    result_close(reader);
    return derived_values_finite(results, error);
}
