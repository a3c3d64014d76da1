set(deps engine::tween)
