#pragma once
// Why an advert failed to load or to display: a code and a message for the log.
#include <string>

namespace engine {

struct AdError {
  static constexpr int kNoFill = 204;         ///< the network had no advert to serve
  static constexpr int kNetworkError = -1;    ///< the request did not reach the network
  static constexpr int kNotReady = -2;        ///< shown while nothing was loaded
  static constexpr int kNotInitialized = -3;  ///< used before the client finished initialising
  static constexpr int kDisplayFailed = -4;   ///< the advert could not be put on screen

  int code = 0;
  std::string message;
};

}  // namespace engine
