// The sound of a click on a widget: its own when it names one, else its canvas's clickSound.
#pragma once
#include <string>

namespace engine {

class Component;

void PlayClickSound(const Component& widget, const std::string& own);

}  // namespace engine
