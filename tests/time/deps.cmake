# Timers and the clock, over the engine systems the platform adds.
set(deps game::time engine::platform)
