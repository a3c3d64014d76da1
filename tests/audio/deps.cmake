# The audio system as the engine's systems run it (AddEngineSystems), on SDL's dummy driver.
set(deps engine::platform)
