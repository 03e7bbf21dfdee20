// map_plot_test.cpp: the notes under a map's figure
#include "rokamap/map_plot.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tests/map/map_support.h"

TEST_F(MapTest, FigureNotesNameTheRocksStrength) {
    // A card model's UCS, m and s are the original Hoek-Brown criterion; without a UCS the
    // notes name no criterion.
    const MapModel with_ucs = solved_map(write_model("kirsch.dat", kKirschModel));
    ASSERT_TRUE(with_ucs.has_strength());
    const MapModel without_ucs =
        solved_map(write_model("no-ucs.dat",
                               "'NO UCS' 1 2 0 0 100 0 0.5 1000. 0.25 0. 0. 0.\n5. 10.\n"
                               "20 0. 0. 0. 180. 1. 1. 0.\n20 0. 0. 180. 360. 1. 1. 0.\n0 /\n"));
    ASSERT_FALSE(without_ucs.has_strength());
    const std::string line = "Hoek-Brown (original): UCS 100, m 10, s 1.";
    for (const MapQuantity quantity : {MapQuantity::kStrength, MapQuantity::kSigma1}) {
        FigureSettings settings;
        settings.quantity = quantity;
        settings.cross_spacing = 8;
        const std::vector<std::string> notes = figure_notes(settings, with_ucs, 3);
        ASSERT_EQ(notes.size(), 4u);
        EXPECT_EQ(notes[2], line);
        const std::vector<std::string> plain = figure_notes(settings, without_ucs, 0);
        EXPECT_EQ(std::count(plain.begin(), plain.end(), line), 0);
        EXPECT_EQ(plain.size(), 3u);
    }
}
