// The event center's two failures, raised to the caller: a handler of another signature than the
// key's (Register / UnRegister), and any failure while dispatching.
#pragma once
#include <exception>
#include <stdexcept>
#include <string>

namespace Utility {

// what(): "This event method parameter does not match the method parameter in the dictionary".
class EventSignatureMismatchException : public std::logic_error {
 public:
  EventSignatureMismatchException()
      : std::logic_error("This event method parameter does not match the method parameter in the dictionary") {}
};

// Dispatch failed: a handler threw, the key holds no handler, or its handler has another signature.
// what() is the full text of the first failure: "<exception type>: <its message>" and the stack at
// the point where dispatching caught it. inner() is the original exception, when there was one.
class EventDispatchException : public std::runtime_error {
 public:
  EventDispatchException(const std::string& text, std::exception_ptr inner)
      : std::runtime_error(text), inner_(std::move(inner)) {}
  const std::exception_ptr& inner() const { return inner_; }

 private:
  std::exception_ptr inner_;
};

}  // namespace Utility
