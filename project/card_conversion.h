// card_conversion.h: a card model written out as the equivalent project file (TOML)
#pragma once

#include <string>

#include "analysis/card_model.h"
#include "common/status.h"

// Writes into *text the project file, with comments, that describes the card model: each loop
// of consecutive elements (each ending within a thousandth of the shorter length of the next
// one's start), or each chain that only its mirror images close, becomes an [[opening]] whose
// outline follows the segment records (card_pieces.h: straight runs and circular arcs as points
// with bulges, a whole circle or ellipse as one), so that another element_length meshes it anew;
// the mesh takes element_length just above the card's longest element, no grading. In a
// gravitational field the card's y is depth, so every y is negated and the surface lies at
// y = 0. The applied stresses become each opening's pressure when all its elements carry one
// pressure, else its piece_stresses (a piece ends where the stress changes). An error when the
// model has no elements or symmetry codes that a project cannot express.
Status card_model_project_text(const CardModel &card, std::string *text);
