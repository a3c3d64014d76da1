# The pools, over the engine systems the platform adds.
set(deps game::pools engine::platform)
