#pragma once
// The game as a run starts it, for the tests of its rules and its save file: an empty
// record on day 1 of month 1, and the chance generator at its first state.
#include <gtest/gtest.h>

#include "game/game_state.h"

inline void reset_game()
{
    game = GameState{};
    game.day = 1;
    game.month = 1;
    random_state.x = random_start;
}

class FreshGame : public ::testing::Test {
  protected:
    void SetUp() override { reset_game(); }
};
