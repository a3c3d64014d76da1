# The engine's systems are added by the platform (AddEngineSystems), as in the game.
set(deps engine::platform)
