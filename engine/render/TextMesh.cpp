/*
 * Lists the component in EnabledList<TextMesh> while it is enabled; the destructor also removes
 * it, in case no disable came first.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/EnabledList.h"

namespace engine {

CD_REGISTER(engine::TextMesh)

TextMesh::~TextMesh() { EnabledList<TextMesh>::Remove(this); }
void TextMesh::OnEnable() { EnabledList<TextMesh>::Add(this); }
void TextMesh::OnDisable() { EnabledList<TextMesh>::Remove(this); }

std::shared_ptr<Font> TextMesh::usedFont() const { return font ? font : Font::Default(); }

}  // namespace engine
