// engine_stubs.cpp: empty engine routines until the engine is built
#include "engine/engine.h"

void build_influence() {}
void solve_loads() {}
void point_stresses() {}
void point_displacements() {}
void assess_failure() {}
