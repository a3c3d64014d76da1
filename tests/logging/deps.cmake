# The log facade (and the state names it prints), over the engine systems the platform adds.
set(deps game::logging game::state engine::platform)
