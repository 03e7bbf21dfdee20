// outline_chains.h: loose pieces joined end to start into outlines, within a tolerance
#pragma once

#include <vector>

#include "common/status.h"
#include "project/outline.h"

// Joins `pieces` (each open) into chains: an end meets the one other end within `tolerance`
// (a piece is turned round where its end meets an end); a chain whose last end meets its first
// is closed. Met ends are made equal bit for bit. Three ends or more within the tolerance of one
// another are refused (the error names their pieces' origins). Takes O(N) time with a hash grid
// of cells of the tolerance's size.
Status join_pieces(const std::vector<OutlinePiece> &pieces, double tolerance,
                   std::vector<Outline> *outlines);
