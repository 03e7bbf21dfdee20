// failure_kind.cpp: how a result point failed, as told by its strength factor and failure angle
#include "common/failure_kind.h"

namespace {
// Failure angle, degrees, from which the assessment's failure is tensile.
constexpr float kTensileAngle = 90.0f;
}  // namespace

FailureKind failure_kind(float strength_ratio, float fail_angle) {
    if (strength_ratio > 1.0f) return FailureKind::kNone;
    return fail_angle < kTensileAngle ? FailureKind::kShear : FailureKind::kTension;
}

const char *failure_kind_name(FailureKind kind) {
    switch (kind) {
        case FailureKind::kShear:
            return "shear";
        case FailureKind::kTension:
            return "tension";
        case FailureKind::kNone:
            break;
    }
    return "none";
}
