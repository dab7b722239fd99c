#include "city/Misc/NAVO_Analytics.h"

#include "engine/services/ServiceClients.h"

void NAVO_Analytics::LogToBoth(const std::string& eventName) {
  // The social service first, then the analytics service; the attribution service hears each of them.
  engine::ServiceClients::Social()->LogAppEvent(eventName);
  engine::ServiceClients::Attribution()->TrackEvent(eventName);
  engine::ServiceClients::Analytics()->LogEvent(eventName);
  engine::ServiceClients::Attribution()->TrackEvent(eventName);
}
