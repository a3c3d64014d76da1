// The one error the save-game facility raises: a file that cannot be written, or read back through
// its encoding layers. The text names the file and the layer, never the password.
#pragma once
#include <stdexcept>

namespace engine {

class SaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
