set(deps blockrescue_game)
