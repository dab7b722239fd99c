#pragma once
// What an advert notification says about the advert: unit, serving network, placement, format and revenue.
#include <string>

namespace engine {

struct AdInfo {
  enum class Format { Interstitial, Rewarded, Banner };

  std::string adUnitId;
  std::string networkName;  ///< the network that served the advert
  std::string placement;    ///< as passed to Show; empty when none was given
  Format format = Format::Interstitial;
  double revenue = 0;  ///< US dollars for this impression; 0 or less when the network reported none

  static const char* FormatName(Format format);
};

}  // namespace engine
