// engine_fixture.h: the engine tests' fixture, which empties both program blocks first
#pragma once

#include <gtest/gtest.h>

#include "tests/support/engine_models.h"

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { reset_blocks(); }
};
