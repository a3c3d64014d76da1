set(deps engine::core)
