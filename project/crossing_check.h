// crossing_check.h: crossings, shared points and nesting among the elements of all openings and
// their mirror images, through a uniform grid
//
// The grid's cells are as wide as the largest element, so that an element lies in at most four
// cells and each cell holds a bounded number of elements of an outline that does not cross
// itself: the checks take O(N) time for N segments (plus the segments in the rows of the test
// points for nesting).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// An element or one of its images: its ends, its loop (outlines numbered over all openings),
// and its image (0: the element itself).
struct CheckSegment {
    double x1, y1, x2, y2;
    int32_t loop, image, element;
};

// Two segments that meet other than at an end they share.
struct SegmentMeeting {
    int32_t first, second;  // indices into the segments
    double x, y;            // a point where they meet
};

// Finds two segments that cross, touch or overlap, or three or more ends at one point; false
// when there are none.
bool find_crossing(const std::vector<CheckSegment> &segments, SegmentMeeting *meeting);

// Finds a loop whose test point (test_points[loop]) lies inside another loop with its images:
// `inner` inside `outer`. Only meaningful once find_crossing found none.
bool find_nesting(const std::vector<CheckSegment> &segments,
                  const std::vector<std::array<double, 2>> &test_points, int32_t *inner,
                  int32_t *outer);
