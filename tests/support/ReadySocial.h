#pragma once
// A social events client that finished initialising, as the loading scene leaves it before any gameplay
// scene starts (the HUD sends its first-visit event as soon as it wakes). Header only: it needs the
// services and tasks libraries, which the package tests link.
#include <memory>

#include "engine/services/LocalSocialEventsClient.h"
#include "engine/services/ServiceClients.h"
#include "engine/tasks/FakeClock.h"

namespace testing_support {

struct ReadySocial {
  ReadySocial() {
    client->Init([] {});
    client->Poll();
    engine::ServiceClients::SetSocial(client);
  }
  ~ReadySocial() { engine::ServiceClients::Reset(); }
  engine::FakeClock clock;
  std::shared_ptr<engine::LocalSocialEventsClient> client =
      std::make_shared<engine::LocalSocialEventsClient>(clock, nullptr, engine::LocalSocialEventsClient::Config{0});
};

}  // namespace testing_support
