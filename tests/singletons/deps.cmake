# The singleton bases alone, over the engine systems the platform adds.
set(deps game::singletons engine::platform)
