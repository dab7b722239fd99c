#pragma once
// A linked OpenGL shader program and the locations of its uniforms, looked up once when it is linked.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GLProgram {
 public:
  GLProgram() = default;
  ~GLProgram() = default;  // the owner releases it while its context is current
  GLProgram(const GLProgram&) = delete;
  GLProgram& operator=(const GLProgram&) = delete;

  // Compiles and links with the current context. False with a log line carrying the driver's info log
  // when a stage does not compile or the program does not link; nothing is kept then.
  bool Build(std::string_view name, std::string_view vertex, std::string_view fragment,
             std::span<const char* const> uniforms);
  // Deletes the program; the context must be current.
  void Release();

  unsigned id() const { return id_; }
  // The location of the uniform at that position of the list given to Build (-1 when the driver
  // dropped it as unused). `U` is the program's enumeration of that list.
  template <class U>
  int operator[](U uniform) const {
    return locations_[static_cast<size_t>(uniform)];
  }

 private:
  unsigned id_ = 0;
  std::vector<int> locations_;
};

}  // namespace engine
