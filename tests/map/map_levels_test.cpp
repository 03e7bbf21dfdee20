// map_levels_test.cpp: default contour levels and band colours
#include "rokamap/map_levels.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MapLevels, RoundStepsOfAboutTheRangeOverTheBands) {
    struct Step {
        double range;
        int32_t bands;
        double step;
    };
    // The range over the bands is rounded up to a round step: 13 / 10 = 1.3 gives 2, 0.21 / 10 =
    // 0.021 gives 0.025, and 51 / 10 = 5.1 gives 10. A range of 0 still gets a usable step, 1.
    for (const Step &s : {Step{10.0, 10, 1.0}, Step{13.0, 10, 2.0}, Step{0.21, 10, 0.025},
                          Step{37.0, 10, 5.0}, Step{51.0, 10, 10.0}, Step{0.0, 10, 1.0}}) {
        EXPECT_DOUBLE_EQ(round_step(s.range, s.bands), s.step) << s.range;
    }
}

TEST(MapLevels, StressLevelsCoverTheValuesWithZeroExact) {
    const std::vector<double> values = {-3.7, 12.0, 41.3};
    const std::vector<double> levels = default_levels(MapQuantity::kSigma3, values, -3.7);
    // Stops the test here on a short list, since front() and back() need an element.
    ASSERT_GE(levels.size(), 2u);
    EXPECT_LE(levels.front(), -3.7);
    EXPECT_GE(levels.back(), 41.3);
    // std::find compares exactly, so a level that rounding left at 1e-16 would not count as 0.
    EXPECT_NE(std::find(levels.begin(), levels.end(), 0.0), levels.end());  // tension starts at 0
    for (size_t n = 1; n < levels.size(); ++n) EXPECT_NEAR(levels[n] - levels[n - 1], 5.0, 1e-9);
}

TEST(MapLevels, SingularCornerValuesFallInTheEndBands) {
    // A pillar's cores at 38 to 44 among a few corner values of 275: the levels resolve the
    // cores in bands of at most 1, the corners go to the top end band.
    std::vector<double> values;
    for (int32_t k = 0; k <= 1000; ++k) values.push_back(38.0 + 6.0 * k / 1000.0);
    values.insert(values.end(), 5, 275.0);
    const std::vector<double> levels = default_levels(MapQuantity::kSigma1, values, 38.0);
    ASSERT_GE(levels.size(), 7u);
    EXPECT_GE(levels.front(), 37.0);
    EXPECT_LE(levels.back(), 45.0);
    EXPECT_LE(levels[1] - levels[0], 1.0);
    // A displacement has no singular values: its levels reach the greatest.
    EXPECT_GE(default_levels(MapQuantity::kDisplacement, values, 0.0).back(), 275.0);
}

TEST(MapLevels, TensionNearTheBoundaryGetsItsOwnBand) {
    // Compression everywhere beyond the boundary's band, tension within it.
    const std::vector<double> levels = default_levels(MapQuantity::kSigma3, {0.4, 19.0}, -6.0);
    // The low of -6 comes only through the last argument, as the values themselves start at 0.4.
    // With 0 as the second level, all tension shares a single band.
    EXPECT_LT(levels.front(), 0.0);
    EXPECT_EQ(levels[1], 0.0);
    EXPECT_EQ(default_levels(MapQuantity::kSigma3, {0.4, 19.0}, 0.4).front(), 0.0);
}

TEST(MapLevels, FailedAndTensionBandsAreWarmTheOthersCool) {
    // Warm bands: red well above blue, and not pale (the cool ramp starts at pale yellow).
    const auto warm = [](const BandColour &c) { return c.r > c.b + 60 && c.g < 200; };
    // No values are passed, so the strength levels have to come out without any data.
    const std::vector<double> strength = default_levels(MapQuantity::kStrength, {}, 0.0);
    const std::vector<BandColour> colours = band_colours(MapQuantity::kStrength, strength);
    ASSERT_EQ(colours.size(), strength.size() - 1);
    for (size_t n = 0; n < colours.size(); ++n) {
        // A band counts as failed when its upper level is at most 1, so one that starts at 1 must
        // be cool.
        EXPECT_EQ(warm(colours[n]), strength[n + 1] <= 1.0) << "band from " << strength[n];
    }
    const std::vector<double> stress = {-10.0, -5.0, 0.0, 5.0, 10.0};
    const std::vector<BandColour> stress_colours = band_colours(MapQuantity::kSigma3, stress);
    EXPECT_TRUE(warm(stress_colours[0]) && warm(stress_colours[1]));
    EXPECT_FALSE(warm(stress_colours[2]) || warm(stress_colours[3]));
}

TEST(MapLevels, BandOfAValueTakesTheEndBandsBeyondTheLevels) {
    const std::vector<double> levels = {0.0, 0.5, 1.0, 2.0};
    struct Band {
        double value;
        size_t band;
    };
    // A band includes its lower level: 0.49 is in band 0 and 0.5 in band 1. Four levels bound
    // three bands, so 2.0 and 9.0 both stay in the last, band 2.
    for (const Band &b : {Band{-3.0, 0}, Band{0.0, 0}, Band{0.49, 0}, Band{0.5, 1}, Band{1.0, 2},
                          Band{2.0, 2}, Band{9.0, 2}}) {
        EXPECT_EQ(band_of(levels, b.value), b.band) << b.value;
    }
}

TEST(MapLevels, ShadingGivesEveryBandAFiniteColourPosition) {
    // plshades takes band i's colour at i / (nlevel - 2) along colour map 1: with two levels
    // that is 0 / 0 unless the single band is given in two halves.
    struct Shade {
        MapQuantity quantity;
        std::vector<double> levels;
    };
    for (const Shade &s :
         {Shade{MapQuantity::kStrength, {0.0, 1.0}}, Shade{MapQuantity::kSigma1, {0.0, 1000.0}},
          Shade{MapQuantity::kDisplacement, {0.0, 1.0}},
          Shade{MapQuantity::kSigma3, {-10.0, -5.0, 0.0, 5.0}}}) {
        const ShadeLevels shade = shade_levels(s.quantity, s.levels);
        const std::vector<BandColour> bands = band_colours(s.quantity, s.levels);
        ASSERT_GE(shade.edges.size(), 3u) << s.levels.size();
        ASSERT_EQ(shade.colours.size(), shade.edges.size() - 1);
        EXPECT_EQ(shade.edges.front(), s.levels.front());
        EXPECT_EQ(shade.edges.back(), s.levels.back());
        for (size_t n = 0; n + 1 < shade.edges.size(); ++n) {
            const double at = static_cast<double>(n) / static_cast<double>(shade.edges.size() - 2);
            EXPECT_TRUE(std::isfinite(at));
            // Each shaded band has the colour of the level band it lies in.
            const BandColour &want = bands[band_of(s.levels, shade.edges[n])];
            EXPECT_EQ(shade.colours[n].r, want.r);
            EXPECT_EQ(shade.colours[n].g, want.g);
            EXPECT_EQ(shade.colours[n].b, want.b);
        }
    }
}

TEST(MapLevels, TheRocksLimitIsALevelWhereValuesPassIt) {
    struct Case {
        MapQuantity quantity;
        std::vector<double> levels;
        double lowest, highest;
        std::vector<double> expected;
    };
    const MapQuantity strength = MapQuantity::kStrength, stress = MapQuantity::kSigma3;
    for (const Case &c : {
             // Sound rock beyond levels that end at or below the limit gets a band of its own.
             Case{strength, {0.0, 1.0}, 0.2, 7.5, {0.0, 1.0, 7.5}},
             Case{strength, {0.0, 0.5}, 0.2, 3.0, {0.0, 0.5, 1.0, 3.0}},
             // Values that stay on the levels' side of the limit keep the levels.
             Case{strength, {0.0, 0.5}, 0.2, 0.9, {0.0, 0.5}},
             Case{strength, {0.0, 1.0, 5.0}, 0.2, 9.0, {0.0, 1.0, 5.0}},
             // Failed rock below levels that start above the limit.
             Case{strength, {2.0, 3.0}, 0.4, 3.5, {0.4, 1.0, 2.0, 3.0}},
             // Tension below compressive levels; tension inside the levels is left as it is.
             Case{stress, {10.0, 20.0}, -3.0, 25.0, {-3.0, 0.0, 10.0, 20.0}},
             Case{stress, {0.0, 20.0}, -3.0, 15.0, {-3.0, 0.0, 20.0}},
             Case{stress, {-5.0, 0.0, 20.0}, -9.0, 25.0, {-5.0, 0.0, 20.0}},
             // Displacements have no limit.
             Case{MapQuantity::kDisplacement, {0.5, 1.0}, 0.0, 2.0, {0.5, 1.0}},
         }) {
        EXPECT_EQ(levels_apart_at_limit(c.quantity, c.levels, c.lowest, c.highest), c.expected)
            << c.levels.front() << " .. " << c.levels.back();
    }
}
