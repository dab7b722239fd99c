#pragma once
// The framework's version text.
class NAVO_Version {
 public:
  static constexpr const char* version = "V2.0";
};
