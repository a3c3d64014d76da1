set(deps game::util)
