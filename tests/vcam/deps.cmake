set(deps engine::vcam)
