set(deps engine::animation)
