set(deps engine::navigation)
