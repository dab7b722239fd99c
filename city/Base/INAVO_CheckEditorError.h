#pragma once
// Scene-building check: plain-language messages about a component's set-up; nothing calls it during play.
#include <optional>
#include <string>
#include <vector>

class INAVO_CheckEditorError {
 public:
  virtual ~INAVO_CheckEditorError() = default;
  // One message per fault; nothing when the set-up is sound.
  virtual std::optional<std::vector<std::string>> CheckErrors() = 0;
};
