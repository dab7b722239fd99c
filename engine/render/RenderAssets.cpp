// Loaders that make meshes, textures, render textures, sprites, materials and fonts loadable by asset name.
#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/AssetField.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Missing files yield nullptr quietly: Assets::Load writes the one "missing asset" line.
std::string Existing(const std::string& folder, std::string_view name, std::initializer_list<const char*> exts) {
  // With an error code the file test does not throw, so a path that can't be queried counts as
  // absent.
  std::error_code ec;
  // The first match wins, so the order of the extensions is a priority. The empty one lets a name
  // carry its own extension: "brick.png" matches at once, while "brick" goes on to try ".png",
  // ".jpg" and so forth.
  for (const char* ext : exts) {
    std::string p = Assets::PathOf(folder + "/" + std::string(name) + ext);
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

std::shared_ptr<Texture2D> LoadTexture(std::string_view name, const char* folder) {
  const std::string p = Existing(folder, name, {"", ".png", ".jpg", ".tga", ".bmp"});
  if (p.empty()) return nullptr;
  auto t = Texture2D::LoadFromFile(p);
  if (!t) return t;
  t->SetName(std::string(name));
  // Surface textures are seen at grazing angles down a road, so they get mip maps; sprites stay sharp.
  if (std::string_view(folder) == "textures") t->filterMode = Texture::FilterMode::Trilinear;
  return t;
}

// The lambda is called on the spot to initialise this constant, so the loaders get registered
// during static initialisation without anyone calling a setup function.
const bool registered = [] {
  Assets::RegisterLoader<Mesh>([](std::string_view name) -> std::shared_ptr<Mesh> {
    // Built-in meshes come first, so a file with the same name as one is not reached.
    if (auto m = MeshBuilder::BuiltIn(name)) return m;
    const std::string p = Existing("meshes", name, {"", ".obj"});
    if (p.empty()) return nullptr;
    auto m = MeshBuilder::FromObjFile(p);
    if (m) m->SetName(std::string(name));
    return m;
  });
  Assets::RegisterLoader<Texture2D>([](std::string_view name) -> std::shared_ptr<Texture2D> {
    // Plain textures look in "textures" before "sprites"; the sprite loader searches the other way
    // round, so a name present in both folders gives each type its own image.
    if (auto t = LoadTexture(name, "textures")) return t;
    return LoadTexture(name, "sprites");
  });
  // A render texture is shared by name: the camera that fills it and the images that show it load one object.
  Assets::RegisterLoader<RenderTexture>([](std::string_view name) -> std::shared_ptr<RenderTexture> {
    const std::string p = Existing("rendertextures", name, {".json"});
    if (p.empty()) return nullptr;
    Json j;
    SerialContext ctx;
    if (!Assets::ReadObjectFile(p, name, "render texture", j, ctx)) return nullptr;
    // Keys absent from the file keep these values: a file with only "width": 512 gives a 512 x 256
    // target with depth 24. Out-of-range sides are clamped by the RenderTexture constructor.
    int width = 256, height = 256, depth = 24;
    if (j.contains("width")) FieldIO<int>::Read(j["width"], width, ctx);
    if (j.contains("height")) FieldIO<int>::Read(j["height"], height, ctx);
    if (j.contains("depth")) FieldIO<int>::Read(j["depth"], depth, ctx);
    auto t = std::make_shared<RenderTexture>(width, height, depth);
    t->SetName(std::string(name));
    return t;
  });
  Assets::RegisterLoader<Sprite>([](std::string_view name) -> std::shared_ptr<Sprite> {
    auto tex = LoadTexture(name, "sprites");
    if (!tex) tex = LoadTexture(name, "textures");
    if (!tex) return nullptr;
    // This sprite is the result when there is no usable sidecar, and otherwise the source of
    // defaults for the keys the sidecar leaves out.
    auto s = Sprite::FromTexture(tex);
    s->SetName(std::string(name));
    // Optional sidecar with rect, pivot, border and pixelsPerUnit.
    const std::string meta = Existing("sprites", name, {".sprite.json"});
    Json j;
    // A sidecar that is missing, unreadable or not a JSON object does not fail the load; the plain
    // sprite is returned.
    if (!meta.empty() && Assets::ReadJsonFile(meta, j) && j.is_object()) {
      SerialContext ctx;
      ctx.file = meta;
      // The rect is read into a local and handed to Sprite::Create, whereas pivot, border and
      // pixelsPerUnit are read straight into the first sprite, which then only carries them over
      // to the new one.
      Rect r = s->rect;
      if (j.contains("rect")) FieldIO<Rect>::Read(j["rect"], r, ctx);
      if (j.contains("pivot")) FieldIO<Vector2>::Read(j["pivot"], s->pivot, ctx);
      if (j.contains("border")) FieldIO<Vector4>::Read(j["border"], s->border, ctx);
      if (j.contains("pixelsPerUnit")) FieldIO<float>::Read(j["pixelsPerUnit"], s->pixelsPerUnit, ctx);
      auto clamped = Sprite::Create(tex, r, s->pivot, s->pixelsPerUnit, s->border);
      clamped->SetName(std::string(name));
      return clamped;
    }
    return s;
  });
  Assets::RegisterLoader<Material>([](std::string_view name) -> std::shared_ptr<Material> {
    const std::string p = Existing("materials", name, {".json"});
    if (p.empty()) return nullptr;
    Json j;
    if (!Assets::ReadJsonFile(p, j)) return nullptr;
    // The cast gives nullptr if the record is not a Material, and the load then fails instead of
    // returning an object of another type.
    auto m = std::dynamic_pointer_cast<Material>(ReadRecord("Material", j, p));
    if (m) m->SetName(std::string(name));
    return m;
  });
  Assets::RegisterLoader<Font>([](std::string_view name) -> std::shared_ptr<Font> {
    // Both names give the default font before any folder is searched, so a font file called
    // "Default" in the fonts folder is not used.
    if (name == "DejaVuSans" || name == "Default") return Font::Default();
    std::string p = Existing("fonts", name, {"", ".ttf"});
    if (p.empty()) {
      std::error_code ec;
      // Fonts not found among the assets are looked up in the system's DejaVu folder, by exact
      // name plus ".ttf".
      const std::string sys = "/usr/share/fonts/truetype/dejavu/" + std::string(name) + ".ttf";
      if (!std::filesystem::is_regular_file(sys, ec)) return nullptr;
      p = sys;
    }
    auto f = Font::LoadFromFile(p);
    if (f) f->SetName(std::string(name));
    return f;
  });
  return true;
}();

}  // namespace

// The field is declared as the base Texture, so the kind has to be found from the name: if a
// render texture file of that name exists it is loaded as one, ahead of an image with the same
// name. Null, an empty string and other names take the image route.
bool FieldIO<std::shared_ptr<Texture>>::Read(const Json& j, std::shared_ptr<Texture>& v, SerialContext& c) {
  if (j.is_string() && !j.get<std::string>().empty() &&
      !Existing("rendertextures", j.get<std::string>(), {".json"}).empty()) {
    std::shared_ptr<RenderTexture> rt;
    const bool ok = AssetNameFieldIO<RenderTexture>::Read(j, rt, c);
    v = rt;
    return ok;
  }
  // The reader fills a pointer of the concrete type, so a typed local is needed before converting
  // to the base pointer.
  std::shared_ptr<Texture2D> image;
  const bool ok = AssetNameFieldIO<Texture2D>::Read(j, image, c);
  v = image;
  return ok;
}

// Only the name is saved, whichever kind it is; Read works out the kind again from the files.
Json FieldIO<std::shared_ptr<Texture>>::Write(const std::shared_ptr<Texture>& v, SerialContext&) {
  return v ? Json(v->name()) : Json(nullptr);
}

}  // namespace engine
