/*
 * Compiles two shaders, links them and stores the program id with the generation of the context it
 * was made in. The fields are set only after a successful link, and a step that fails deletes its
 * GL objects first. Loc then asks that program for locations, so Build has to succeed before it is
 * called.
 */
#include "engine/render/GlProgram.h"

#include <vector>

#include "engine/render/GlContext.h"

namespace engine {
namespace {

// The first lines of every shader, chosen by the context current at run time.
const char* Prelude() {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
}

GLuint Compile(GLenum type, const char* source, std::string* error) {
  GLuint s = glCreateShader(type);
  // GLSL wants #version ahead of all other code, so the prelude is the first string.
  const char* parts[] = {Prelude(), source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // A zero length still gets one zeroed char, so the log reads as an empty string.
    std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  // Once that context is gone, the same number may name another program in a newer one.
  if (id_ && generation_ == gl::ContextGeneration()) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vs, const char* fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only flagged here; GL frees them when the program is deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    glDeleteProgram(p);
    return false;
  }
  id_ = p;
  generation_ = gl::ContextGeneration();
  return true;
}

GLint GlProgram::Loc(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, uniform);
  // A -1 for an unknown name is cached too, and glUniform calls ignore it.
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace engine
