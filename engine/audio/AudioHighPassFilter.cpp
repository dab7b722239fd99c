/*
 * Registers the component with updates off; the mix reads its fields.
 */
#include "engine/audio/AudioHighPassFilter.h"

CD_REGISTER(engine::AudioHighPassFilter)

namespace engine {
AudioHighPassFilter::AudioHighPassFilter() { SetReceivesUpdates(false); }
}  // namespace engine
