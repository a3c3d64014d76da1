// One linked GLSL program with its uniform locations looked up once by name.
#pragma once
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with the compiler's log in `error`.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
  GLuint id() const { return id_; }
  GLint Loc(const char* uniform);

 private:
  GLuint id_ = 0;
  uint64_t generation_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine
