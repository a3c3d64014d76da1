set(deps engine::ui)
