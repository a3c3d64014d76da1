set(deps engine::scene)
