set(deps engine::physics)
