// failure_kind.h: how a result point failed, as told by its strength factor and failure angle
#pragma once

#include <cstdint>

enum class FailureKind : uint8_t { kNone, kShear, kTension };

// The rule of zorplot's failure zones, which every program follows: a point fails unless its
// strength factor is above 1 (a NaN factor, not above 1, counts as failed); a failure angle of 90
// or more marks tension.
FailureKind failure_kind(float strength_ratio, float fail_angle);

// "none", "shear" or "tension", as the programs' tables write it.
const char *failure_kind_name(FailureKind kind);
