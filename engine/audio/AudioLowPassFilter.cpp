/*
 * Registers the component with updates off; the mix reads its fields.
 */
#include "engine/audio/AudioLowPassFilter.h"

CD_REGISTER(engine::AudioLowPassFilter)

namespace engine {
AudioLowPassFilter::AudioLowPassFilter() { SetReceivesUpdates(false); }
}  // namespace engine
