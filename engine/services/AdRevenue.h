#pragma once
// One advert's revenue as reported to the attribution service.
#include <string>

namespace engine {

struct AdRevenue {
  std::string source;  ///< the mediation network's name as the attribution service knows it
  std::string currency = "USD";
  double amount = 0;        ///< in `currency`
  std::string networkName;  ///< the network that served the advert
  std::string adUnitId;
  std::string placement;
  std::string format;
};

}  // namespace engine
