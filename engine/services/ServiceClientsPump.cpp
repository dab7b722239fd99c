/*
 * Runs ServiceClients::Poll as each frame starts, delivering due callbacks there.
 */
#include "engine/services/ServiceClientsPump.h"

#include "engine/services/ServiceClients.h"

namespace engine {

void ServiceClientsPump::OnFrameStart() { ServiceClients::Poll(); }

}  // namespace engine
