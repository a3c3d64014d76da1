// The one error the table reader and writer raise: malformed bytes, a wire type that does not fit
// its field, a repeated id, or an object of the wrong type handed to the writer. A failed read never
// leaves part of a table behind; the caller gets the error and nothing else.
#pragma once
#include <stdexcept>

namespace TovkaData {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace TovkaData
