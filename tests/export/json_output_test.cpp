// json_output_test.cpp: JSON numbers that every JSON reader takes as the stored reals
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rokaexport/export_formats.h"
#include "tests/export/export_support.h"

// JSON has no NaN or infinity, and a bare "-0" reads back as the integer 0: such values are
// written as null and as "-0.0".
TEST(JsonOutput, NonFiniteAsNullAndRealsStayReal) {
    ResultSet results = sample_results(2, 0, true);
    results.points[0].disp_x = std::numeric_limits<float>::quiet_NaN();
    results.points[0].disp_y = -std::numeric_limits<float>::infinity();
    results.points[1].disp_x = -0.0f;
    results.points[1].disp_y = 3.0f;
    const std::string text = json_text(results);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    EXPECT_NE(text.find("\"ux\": null, \"uy\": null, \"u\": null"), std::string::npos) << text;
    EXPECT_NE(text.find("\"ux\": -0.0, \"uy\": 3.0, \"u\": 3.0"), std::string::npos) << text;
    // Counts and numbers of elements and passes stay integers.
    EXPECT_NE(text.find("\"element_count\": 2,"), std::string::npos);
    EXPECT_NE(text.find("{\"pass\": 0, \"element\": 1,"), std::string::npos) << text;
}
