#pragma once
// Sends one game event to both analytics services and the attribution service, as the game's analytics
// wrapper does, without the framework depending on the layer that wraps the services.
#include <string>

class NAVO_Analytics {
 public:
  static void LogToBoth(const std::string& eventName);
};
