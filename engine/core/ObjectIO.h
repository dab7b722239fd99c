#pragma once
// Object hierarchies to and from JSON records: scenes, templates, UI layouts and copies.
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"

namespace engine {

// A record: {"name", "tag", "layer", "active", "position", "rotation", "scale",
//            "components": [{"type": "T", "enabled": true, ...fields}], "children": [...]}
// or a template instance: {"template": "name", ...overrides of name/pose/active}.
namespace ObjectIO {

// Builds a staged hierarchy (no lifecycle yet). References are resolved against `roots` once every
// object exists; `ctx.deferred` holds that work until RunDeferred.
std::unique_ptr<SceneObject> Read(const Json& record, SerialContext& ctx);
// Writes `obj` and its children; references to objects inside `root` become paths from it.
Json Write(const SceneObject& obj, SerialContext& ctx);

// Resolves "a/b/c" or "a/b:Type" ("." is the root) below the given roots; the first path segment
// names one of the roots when `rootsAreNamed`.
Object* ResolvePath(std::string_view text, std::type_index wanted, const std::vector<SceneObject*>& roots,
                    bool rootsAreNamed);
// The path of `obj` from `root` (with ":Type" for a component), or empty when outside it.
std::string PathFrom(const SceneObject& root, const Object& obj, bool includeRootName);

// Reads the designer fields of one component record into an existing component.
void ReadComponentFields(Component& c, const Json& record, SerialContext& ctx);
Json WriteComponentFields(Component& c, SerialContext& ctx);

}  // namespace ObjectIO
}  // namespace engine
