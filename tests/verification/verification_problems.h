// verification_problems.h: the textbook problems of examples/verification, each quantity with
// its reference value, its source and the tolerance that roka must meet
#pragma once

#include <string>
#include <vector>

// What a check takes from the result file, at the result point nearest its named point.
enum class Quantity {
    kWallStress,        // pass 0: normal stress along the element (the hoop stress at a wall)
    kWallDisplacement,  // pass 0: displacement against the element normal, into the opening
    kRadialStress,      // a later pass: normal stress along the ray from the origin
    kHoopStress,        // a later pass: normal stress across that ray
};

// What a check's error is measured against.
enum class ErrorBasis {
    kReference,    // per cent of the reference value
    kFieldStress,  // per cent of the field stress p (for a reference of zero)
};

struct Check {
    // Model file in examples/verification.
    const char *model;
    // Shown in the table: the quantity and where it is taken.
    std::string quantity;
    Quantity kind;
    // Pass whose points are searched.
    int pass;
    // The named point.
    double x, y;
    // Values are shown divided by this: the field stress p for a concentration, 1 for MPa,
    // 0.001 for mm.
    double unit;
    // Reference in shown units.
    double reference;
    // For a derived reference: the value the literature prints, to `quoted_decimals` places,
    // which the derived value must round to. No quoted value when quoted_decimals < 0.
    double quoted;
    int quoted_decimals;
    ErrorBasis basis;
    // Largest error allowed, per cent; with the reason when it is above 1 %.
    double tolerance;
    const char *tolerance_reason;
};

// One problem of the literature, checked on one or more models.
struct Problem {
    // Shown in the table.
    const char *name;
    // Where the references come from.
    const char *source;
    // What the constant-element method gives for this problem, and why.
    const char *note;
    std::vector<Check> checks;
};

// Every problem, in the order of the table.
std::vector<Problem> verification_problems();
