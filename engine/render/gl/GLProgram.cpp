/*
 * Turns vertex and fragment source into one linked program object and remembers where its uniforms
 * sit. Build goes through compiling, linking and lookup in that order and stores the new id only
 * after the link has succeeded, so a failed build leaves the object empty. The calls need a
 * current GL context.
 */
#include "engine/render/gl/GLProgram.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL counts the terminating zero in this length and reports 0 when there is no log; at least one
  // byte gives the call below a buffer to write to.
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.c_str();  // up to the terminating zero
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.c_str();
}

// 0 with a log line when the stage does not compile.
GLuint Compile(std::string_view program, GLenum type, std::string_view source) {
  GLuint s = glCreateShader(type);
  const char* text = source.data();
  const auto length = static_cast<GLint>(source.size());
  // The length goes along because a string_view need not end in a zero.
  glShaderSource(s, 1, &text, &length);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    Log::Error("GL program \"{}\": the {} shader does not compile: {}", program,
               type == GL_VERTEX_SHADER ? "vertex" : "fragment", ShaderLog(s));
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

bool GLProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                      std::span<const char* const> uniforms) {
  Release();
  const GLuint v = Compile(name, GL_VERTEX_SHADER, vertex);
  const GLuint f = v ? Compile(name, GL_FRAGMENT_SHADER, fragment) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A linked program no longer needs its shaders. Detached first, they are freed by the deletes
  // below instead of living as long as the program.
  glDetachShader(p, v);
  glDetachShader(p, f);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error("GL program \"{}\" does not link: {}", name, ProgramLog(p));
    glDeleteProgram(p);
    return false;
  }
  id_ = p;
  locations_.clear();
  for (const char* u : uniforms) locations_.push_back(glGetUniformLocation(p, u));
  return true;
}

void GLProgram::Release() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
  locations_.clear();
}

}  // namespace engine
