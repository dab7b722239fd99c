#include "city/Base/FixCultureRuntime.h"

#include <clocale>
#include <locale>

void FixCultureRuntime::FixCulture() {
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
}

namespace {
// Runs once when the program loads, before any scene code.
const bool kCultureFixed = (FixCultureRuntime::FixCulture(), true);
}  // namespace
