/*
 * Maps each advert format to a string literal, so callers never free it.
 */
#include "engine/services/AdInfo.h"

namespace engine {

const char* AdInfo::FormatName(Format format) {
  switch (format) {
    case Format::Interstitial: return "INTERSTITIAL";
    case Format::Rewarded: return "REWARDED";
    case Format::Banner: return "BANNER";
  }
  // Reached only for values outside the enumerators, such as a cast 3.
  return "UNKNOWN";
}

}  // namespace engine
