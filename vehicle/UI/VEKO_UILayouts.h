#pragma once
// Makes the package's UI layouts (assets/ui/*.json) instantiable as object templates named "ui/<layout>".
#include <string>

class VEKO_UILayouts {
 public:
  // Registers every layout file found under the assets folder's ui/; returns how many were registered.
  static int RegisterAll();
  // Registers one layout; false (with a log line) when the file is missing or not one object record.
  static bool Register(const std::string& layoutName);
};
