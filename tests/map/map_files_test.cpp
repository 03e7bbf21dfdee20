// map_files_test.cpp: the map's value files formatted in blocks on several threads
#include "rokamap/map_files.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "common/number_text.h"
#include "rokamap/text_blocks.h"
#include "tests/map/map_support.h"

TEST_F(MapTest, TextBlocksComeOutInOrderWhateverTheBlocksAndThreads) {
    // Item i is "i;" so that a lost, doubled or misplaced block shows in the text.
    const auto format = [](size_t begin, size_t end, std::string &text, std::string &) {
        for (size_t i = begin; i < end; ++i) text += std::to_string(i) + ";";
    };
    struct Case {
        size_t count, block;
        int32_t threads;
    };
    // Empty; one short block; a count that is not a multiple of the block; more blocks than a
    // batch of 4 per thread holds, so that several batches follow one another.
    for (const Case &c : {Case{0, 3, 4}, Case{2, 5, 3}, Case{100, 7, 1}, Case{100, 7, 3},
                          Case{1000, 1, 5}, Case{1001, 10, 2}}) {
        std::string expected, fault;
        format(0, c.count, expected, fault);
        const std::string name = path("blocks.txt");
        std::FILE *file = std::fopen(name.c_str(), "w");
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(write_text_blocks(file, c.count, c.block, c.threads, format).ok());
        std::fclose(file);
        EXPECT_EQ(file_text(name), expected)
            << c.count << " items, blocks of " << c.block << ", " << c.threads << " threads";
    }
}

TEST_F(MapTest, TextBlocksStopAtTheFirstFaultInTheItemsOrder) {
    // Items 40 and 95 cannot be written; blocks of 7 on 3 threads see 95's block first at times.
    const auto format = [](size_t begin, size_t end, std::string &text, std::string &fault) {
        for (size_t i = begin; i < end; ++i) {
            if ((i == 40 || i == 95) && fault.empty()) fault = "item " + std::to_string(i);
            text += std::to_string(i) + ";";
        }
    };
    const std::string name = path("blocks.txt");
    std::FILE *file = std::fopen(name.c_str(), "w");
    ASSERT_NE(file, nullptr);
    const Status status = write_text_blocks(file, 100, 7, 3, format);
    std::fclose(file);
    EXPECT_EQ(status.message(), "item 40");
}

TEST_F(MapTest, AValueThatIsNotFiniteIsRefusedNamingItsColumnAndPoint) {
    const SolvedModel model = solved_map(write_model("circle.dat", kKirschModel));
    const MapGrid grid = make_grid({-3.0, 3.0, -2.5, 2.5}, 40, 30, model.segments);
    MapField field = evaluated_map(model, grid, 0);
    size_t k = 0;
    while (field.valid[k] == 0) ++k;
    const std::string where = "x = " + real_text(grid.x[k]) + ", y = " + real_text(grid.y[k]);
    struct Case {
        double *value;
        double bad;
        const char *column;
    };
    for (const Case &c : {Case{&field.values[k].disp_x, std::nan(""), "ux"},
                          Case{&field.strength_ratio[k], HUGE_VAL, "strength_factor"}}) {
        const double kept = *c.value;
        *c.value = c.bad;
        for (const char *format : {".csv", ".vti"}) {
            std::FILE *file = std::fopen(path(std::string("bad") + format).c_str(), "w");
            ASSERT_NE(file, nullptr);
            const Status status = format[1] == 'c' ? write_map_csv(file, grid, field, true, 2)
                                                   : write_map_vti(file, grid, field, true, 2);
            std::fclose(file);
            ASSERT_FALSE(status.ok()) << c.column << format;
            EXPECT_NE(status.message().find(c.column), std::string::npos) << status.message();
            EXPECT_NE(status.message().find(where), std::string::npos) << status.message();
        }
        *c.value = kept;
    }
}

TEST_F(MapTest, MapValuesReadBackExactlyAtAnyThreadCount) {
    // 150 x 130 points: ten blocks, so that two and five threads split them differently.
    const SolvedModel model = solved_map(write_model("circle.dat", kKirschModel));
    const MapGrid grid = make_grid({-3.0, 3.0, -2.5, 2.5}, 150, 130, model.segments);
    const MapField field = evaluated_map(model, grid, 0);
    std::string csv[3], vti[3];
    const int32_t threads[3] = {1, 2, 5};
    for (int32_t n = 0; n < 3; ++n) {
        const std::string name = path("map" + std::to_string(n));
        for (const char *format : {".csv", ".vti"}) {
            std::FILE *file = std::fopen((name + format).c_str(), "w");
            ASSERT_NE(file, nullptr);
            if (format[1] == 'c') {
                EXPECT_TRUE(write_map_csv(file, grid, field, true, threads[n]).ok());
            } else {
                EXPECT_TRUE(write_map_vti(file, grid, field, true, threads[n]).ok());
            }
            ASSERT_EQ(std::fclose(file), 0);
        }
        csv[n] = file_text(name + ".csv");
        vti[n] = file_text(name + ".vti");
    }
    for (int32_t n = 1; n < 3; ++n) {
        EXPECT_EQ(csv[n], csv[0]) << threads[n] << " threads";
        EXPECT_EQ(vti[n], vti[0]) << threads[n] << " threads";
    }
    // Every valid point once, in grid order, its values read back to the very numbers held.
    std::stringstream lines(csv[1]);
    std::string line;
    std::getline(lines, line);
    for (size_t k = 0; k < grid.x.size(); ++k) {
        if (field.valid[k] == 0) continue;
        ASSERT_TRUE(std::getline(lines, line)) << "point " << k << " is missing";
        const char *text = line.c_str();
        char *end = nullptr;
        double columns[13];  // x, y and the point columns up to the failure kind
        for (double &column : columns) {
            column = std::strtod(text, &end);
            text = end + 1;  // past the comma
        }
        ASSERT_EQ(columns[0], grid.x[k]) << line;
        ASSERT_EQ(columns[1], grid.y[k]) << line;
        EXPECT_EQ(columns[point_column("sigma1", 2)], field.values[k].stress_1) << line;
        EXPECT_EQ(columns[point_column("sigma3", 2)], field.values[k].stress_3) << line;
        EXPECT_EQ(columns[point_column("sigma_zz", 2)], field.sigma_zz[k]) << line;
        EXPECT_EQ(columns[point_column("ux", 2)], field.values[k].disp_x) << line;
        EXPECT_EQ(columns[point_column("strength_factor", 2)], field.strength_ratio[k]) << line;
        EXPECT_EQ(line.back(), grid.near_boundary[k] != 0 ? '1' : '0') << line;
    }
    EXPECT_FALSE(std::getline(lines, line)) << "a row beyond the points: " << line;
}
