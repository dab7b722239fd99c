/*
 * Keeps a flare in the per-type enabled list from enable until disable or destruction, whichever
 * comes first.
 */
#include "engine/render/LensFlare.h"

#include "engine/render/EnabledList.h"

namespace engine {
CD_REGISTER(engine::LensFlare)

LensFlare::~LensFlare() { EnabledList<LensFlare>::Remove(this); }
void LensFlare::OnEnable() { EnabledList<LensFlare>::Add(this); }
void LensFlare::OnDisable() { EnabledList<LensFlare>::Remove(this); }
}  // namespace engine
