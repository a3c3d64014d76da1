set(deps engine::platform)
