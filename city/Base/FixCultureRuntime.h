#pragma once
// Numbers are written and read with a full stop whatever the machine's language.
class FixCultureRuntime {
 public:
  static void FixCulture();
};
