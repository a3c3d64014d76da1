set(deps engine::ui engine::platform)
