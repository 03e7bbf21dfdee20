// result_sampling.h: a whole result file in memory, and the stresses and displacements at the
// result point nearest a named point
#pragma once

#include <string>
#include <vector>

#include "common/result_records.h"

// Every record of one result file.
struct ResultSet {
    std::vector<ElementValues> elements;
    // passes[k][i]: result point i of pass k.
    std::vector<std::vector<PointValues>> passes;
};

// Reads the result file at `path`; false with the reader's refusal in `failure` when it cannot.
bool load_results(const std::string &path, ResultSet *results, std::string *failure);

// Index of the point of `pass` nearest (x, y).
int nearest_point(const std::vector<PointValues> &pass, double x, double y);

// Normal stress along the unit vector (u1, u2), given along the axes of the point's evaluation
// frame: at pass 0 axis 1 runs along the element and axis 2 along its normal, later passes use
// x and y. Compression positive.
double stress_along(const PointValues &point, double u1, double u2);
