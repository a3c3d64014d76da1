# The event manager, the event center and scene event registers, over the engine systems the platform adds.
set(deps game::events engine::platform)
