// uread_test.cpp: the result file loader: where values land, capacity, damaged files, console
#include "display/uread.h"

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/error_report.h"
#include "common/file_names.h"
#include "display/result_data.h"
#include "tests/display/display_fixture.h"

namespace {
// Passes the shared result arrays in UREAD's own argument order, which is not the order of the
// fields in a point: displacements come before the stresses here, and norm_y comes before norm_x.
// Swapping two arrays of the same type would still compile, and only the numbered values of the
// first test would show it.
void load() {
    UREAD(results.elem_len, results.norm_y, results.norm_x, results.point_x, results.point_y,
          results.disp_x, results.disp_y, results.stress_1, results.stress_3, results.stress_dir,
          results.strength_ratio, results.fail_angle, results.last_pass, results.element_count,
          results.nrec, results.npt);
}

// Adds to the display fixture a way to watch a load that ends the whole process, which the test
// program itself could not survive.
class Uread : public DisplayTest {
  protected:
    // Loads `path` in a child process that must end with `status`; returns its console.
    std::string console_of_stopped_load(const std::string &path, int status) {
        // Set before the child starts, so that the child finds the name already in place when it
        // calls load().
        command_line({path});
        std::string out = scratch("console.out");
        // EXPECT_EXIT matches only standard error, so the child sends standard output to a file
        // instead, and the empty pattern accepts whatever standard error holds. A failed freopen
        // aborts, which is no normal exit and fails the check. A load that returns leaves through
        // std::exit(0), which also flushes the console text to the file.
        EXPECT_EXIT(
            {
                if (std::freopen(out.c_str(), "w", stdout) == nullptr) std::abort();
                load();
                std::exit(0);
            },
            testing::ExitedWithCode(status), "");
        // EXPECT_EXIT has waited for the child by now, so the file is complete.
        std::vector<uint8_t> bytes = file_bytes(out);
        return std::string(bytes.begin(), bytes.end());
    }
};

// Counts overlapping matches too, because each search resumes one character after the last hit:
// "aa" is found twice in "aaa".
int count_of(const std::string &text, const std::string &part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Every value of the file tells where it came from: record, point and field.
ResultModel numbered_model(int32_t last_pass, int32_t elements) {
    // Record j, point i gets the values base + 1 to base + 9 with base = 1000 * (j + 1) + 10 * i;
    // record 1, point 3 holds 2031 to 2039. The numbers stay distinct while there are fewer than
    // 100 elements, and they are whole numbers a float holds exactly, so tests may compare with
    // EXPECT_EQ.
    ResultModel model;
    model.last_pass = last_pass;
    model.element_count = elements;
    for (int32_t i = 0; i < elements; ++i) {
        model.elem_len.push_back(100.0f + i);
        model.norm_y.push_back(200.0f + i);
        model.norm_x.push_back(300.0f + i);
    }
    // The last pass is counted from zero, so last_pass 2 makes three records.
    for (int32_t j = 0; j <= last_pass; ++j) {
        for (int32_t i = 0; i < elements; ++i) {
            float base = 1000.0f * (j + 1) + 10.0f * i;
            model.points.push_back({base + 1, base + 2, base + 3, base + 4, base + 5, base + 6,
                                    base + 7, base + 8, base + 9});
        }
    }
    return model;
}
}  // namespace

TEST_F(Uread, EntriesLandRecordAfterRecordAndNormalYBeforeX) {
    write_result_file(scratch("r.res"), numbered_model(2, 10));
    command_line({scratch("r.res")});
    // A marker in the first slot after the 3 * 10 points, indexes 0 to 29; it must survive the
    // load.
    results.point_x[30] = -7.0f;
    testing::internal::CaptureStdout();
    load();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ZOR input \n\n");
    EXPECT_EQ(results.last_pass, 2);
    EXPECT_EQ(results.element_count, 10);
    EXPECT_EQ(results.nrec, 3);
    EXPECT_EQ(results.npt, 30);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(results.elem_len[i], 100.0f + i);
        EXPECT_EQ(results.norm_y[i], 200.0f + i);
        EXPECT_EQ(results.norm_x[i], 300.0f + i);
    }
    for (int32_t j = 0; j < 3; ++j) {
        for (int32_t i = 0; i < 10; ++i) {
            // The arrays are flat, one record after another: record 2, point 4 is at index 24.
            int32_t at = j * 10 + i;
            float base = 1000.0f * (j + 1) + 10.0f * i;
            // Listed in the order numbered_model() numbers the fields, so that got[field] must
            // equal base + field + 1. The displacements come sixth and seventh, after the
            // stresses.
            const float got[9] = {
                results.point_x[at],  results.point_y[at],        results.stress_1[at],
                results.stress_3[at], results.stress_dir[at],     results.disp_x[at],
                results.disp_y[at],   results.strength_ratio[at], results.fail_angle[at]};
            for (int field = 0; field < 9; ++field) {
                EXPECT_EQ(got[field], base + field + 1) << "record " << j << " point " << i;
            }
        }
    }
    EXPECT_EQ(results.point_x[30], -7.0f) << "nothing is written past the last point";
}

TEST_F(Uread, WithoutANameOnTheCommandLineAsksForUnitOne) {
    write_result_file(scratch("r.res"), numbered_model(0, 3));
    command_line({});
    // The stream reads straight from this string's buffer, so the string has to outlive it. The
    // newline ends the typed name.
    std::string reply = scratch("r.res") + "\n";
    std::FILE *input = fmemopen(reply.data(), reply.size(), "r");
    file_names_set_input(input);
    testing::internal::CaptureStdout();
    load();
    std::string console = testing::internal::GetCapturedStdout();
    std::fclose(input);
    EXPECT_EQ(console, std::string("ZOR input \n\n") + kNameMissingNotice + "\nUNIT 1? \n");
    EXPECT_EQ(results.npt, 3);
}

TEST_F(Uread, RecordsAfterTheLastPassAreNotRead) {
    ResultModel model = numbered_model(1, 4);
    model.last_pass = 0;  // the header says one record; a second one follows
    write_result_file(scratch("r.res"), model);
    command_line({scratch("r.res")});
    testing::internal::CaptureStdout();
    load();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(results.npt, 4);
    // Had the second record been read, its first x, 2001, would stand here.
    EXPECT_EQ(results.point_x[4], 0.0f);
}

// The counts written to the header, and whether the loader must take them.
struct CapacityCase {
    const char *name;
    int32_t last_pass;
    int32_t element_count;
    bool accepted;
};

// Both limits apply separately: 12 * 50 = 600 points just fits and 13 * 50 = 650 does not, while
// 51 elements are refused although 51 points are far below 600. In the last case 1073741824 * 4 is
// 2^32, which would wrap to 0 in 32 bits and pass for a small model.
TEST_F(Uread, CapacityOfSixHundredPointsAndFiftyElements) {
    const CapacityCase cases[] = {
        {"600 points", 11, 50, true},
        {"650 points", 12, 50, false},
        {"50 elements, one pass", 0, 50, true},
        {"51 elements, 51 points", 0, 51, false},
        {"point count beyond 32 bits", 1073741823, 4, false},
    };
    for (const CapacityCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = scratch("capacity.res");
        // A refused file holds just one element and one point record behind its large counts. The
        // refusal must therefore come from the header alone; reading on would meet a short element
        // record and give a different error.
        int32_t written = c.accepted ? c.element_count : 1;
        write_custom_file(path, c.last_pass, c.element_count, written,
                          c.accepted ? c.last_pass + 1 : 1, 9 * written);
        if (c.accepted) {
            command_line({path});
            testing::internal::CaptureStdout();
            load();
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(results.npt, (c.last_pass + 1) * c.element_count);
            // Checks the last field of the last point, index 599 for 600 points, so that a load
            // stopping early is noticed.
            EXPECT_EQ(results.fail_angle[results.npt - 1], 0.5f);
            continue;
        }
        std::string console = console_of_stopped_load(path, kErrorExitStatus);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(console.rfind("ZOR input \n\n", 0), 0u) << console;
        EXPECT_EQ(count_of(console, "Lumex Version 1.3 - 5/3/87\n"), 1)
            << "the closing banner only: graphics never started\n"
            << console;
        std::string ending =
            "ERROR : Too much data for post processor\nStop - Program terminated.\n";
        // Must stop the test here: with a shorter console the subtraction below would wrap around
        // and substr would throw.
        ASSERT_GE(console.size(), ending.size());
        EXPECT_EQ(console.substr(console.size() - ending.size()), ending) << console;
    }
}

// One way to spoil a file and the report it must cause: error_class goes into the headline, detail
// may stand anywhere in the console, and code is the number on the error code line.
struct DamageCase {
    const char *name;
    // Writes the file at the path.
    void (*make)(const std::string &path);
    const char *error_class;
    const char *detail;
    int code;
};

// Writes a good file with three point records and takes `drop` bytes off its end; `drop` must not
// exceed the file's size.
void cut(const std::string &path, size_t drop) {
    write_result_file(path, circle_model(6, 2, 5.0f));
    std::vector<uint8_t> bytes = file_bytes(path);
    bytes.resize(bytes.size() - drop);
    write_bytes(path, bytes);
}

TEST_F(Uread, DamagedFilesStopWithTheErrorReportBeforeGraphics) {
    const DamageCase cases[] = {
        {"missing", [](const std::string &) {}, "File not found", "no result file",
         kErrorFileNotFound},
        {"empty", [](const std::string &p) { write_bytes(p, {}); }, "End of file", "empty",
         kErrorRead},
        {"a directory", [](const std::string &p) { std::filesystem::create_directory(p); }, "Read",
         "Is a directory", kErrorRead},
        {"wrong first byte",
         [](const std::string &p) {
             write_bytes(p, {0x4C, 0x00, 0x00, 0x82});
         },
         "Record format", "first byte", kErrorRecordFormat},
        {"header only",
         [](const std::string &p) {
             write_bytes(p, {0x4B, 0x08, 0, 0, 0, 0, 1, 0, 0, 0, 0x08, 0x82});
         },
         "End of file", "element record: the file ends before all records", kErrorRead},
        {"cut inside the last point record", [](const std::string &p) { cut(p, 6); }, "End of file",
         "point record 3 of 3: the file is cut short", kErrorRead},
        {"a point record missing",
         [](const std::string &p) { write_result_file(p, circle_model(6, 2, 5.0f), 2); },
         "End of file", "point record 3 of 3: the file ends before", kErrorRead},
        {"length byte 0x83",
         [](const std::string &p) {
             write_bytes(p, {0x4B, 0x08, 0, 0, 0, 0, 1, 0, 0, 0, 0x08, 0x83, 0x83});
         },
         "Record format", "element record: a byte outside the record framing", kErrorRecordFormat},
        {"short element record", [](const std::string &p) { write_custom_file(p, 0, 3, 2, 1, 27); },
         "Short record", "element record: a record holds fewer values", kErrorShortRecord},
        {"eight values per point",
         [](const std::string &p) { write_custom_file(p, 1, 2, 2, 2, 16); }, "Short record",
         "point record 1 of 2", kErrorShortRecord},
        {"negative last pass", [](const std::string &p) { write_custom_file(p, -1, 10, 10, 0, 0); },
         "Data format", "negative count (last pass -1, element count 10)", kErrorRecordFormat},
        {"negative element count",
         [](const std::string &p) { write_custom_file(p, 3, -2, 0, 4, 0); }, "Data format",
         "negative count (last pass 3, element count -2)", kErrorRecordFormat},
        {"pass count at the 32-bit limit",
         [](const std::string &p) { write_custom_file(p, INT_MAX, 0, 0, 1, 0); }, "Data format",
         "does not fit", kErrorRecordFormat},
    };
    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = scratch("damaged.res");
        // The cases share one path. remove_all also clears the directory that one case leaves
        // there, which would block the next write, and it accepts a path that does not exist.
        std::filesystem::remove_all(path);
        c.make(path);
        std::string console = console_of_stopped_load(path, kErrorExitStatus);
        std::string head = std::string("ZOR input \n\n? Error: ") + c.error_class +
                           " error in file " + path + "\n";
        EXPECT_EQ(console.rfind(head, 0), 0u) << console;
        EXPECT_NE(console.find(c.detail), std::string::npos) << console;
        char code_line[32];
        // The code is right-aligned in five columns, so a code of 12 would follow "Code" after
        // three spaces.
        std::snprintf(code_line, sizeof code_line, "  Error Code%5d\n", c.code);
        EXPECT_NE(console.find(code_line), std::string::npos) << console;
        // Unlike the capacity refusal, which prints the banner once while closing, these errors
        // must end the program without it.
        EXPECT_EQ(console.find("Lumex"), std::string::npos) << "no graphics\n" << console;
    }
}
