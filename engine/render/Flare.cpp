#include "engine/render/Flare.h"

namespace engine {
CD_REGISTER(engine::Flare)
}  // namespace engine
