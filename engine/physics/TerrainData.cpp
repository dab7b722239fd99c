/*
 * Holds a square grid of heights and a map of texture-layer weights in flat arrays, with
 * bounds-checked access, block copies and interpolated sampling. The resolution setters size and
 * reset the arrays, but the fields are public and can be loaded from a record, so the block copies
 * call Validate before indexing. Height changes made through the setters raise the version that
 * colliders watch; weight changes do not. A loader registered at start-up finds records by asset
 * name.
 */
#include "engine/physics/TerrainData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

CD_REGISTER(engine::TerrainData)

namespace engine {
namespace {

// Terrain data stored as records under assets/terrains/.
const bool kLoaderRegistered = [] {
  Assets::RegisterLoader<TerrainData>([](std::string_view name) -> std::shared_ptr<TerrainData> {
    std::string file = Assets::PathOf("terrains/" + std::string(name) + ".json");
    Json json;
    if (!Assets::ReadJsonFile(file, json)) return nullptr;
    // The cast gives null when the record holds some other type, the same result as a file that
    // cannot be read.
    return std::dynamic_pointer_cast<TerrainData>(ReadRecord("TerrainData", json, file));
  });
  // The value only initialises the constant; that initialisation is what runs the registration.
  return true;
}();

}  // namespace

float TerrainData::Alphamap::at(int row, int column, int layer) const {
  if (row < 0 || column < 0 || layer < 0 || row >= height || column >= width || layer >= layers) {
    Log::Error("Alphamap: cell ({}, {}) layer {} is outside the {} x {} x {} block", row, column, layer, height, width,
               layers);
    return 0;
  }
  // Layers of one cell lie side by side: with width 16 and 2 layers, row 1, column 3, layer 1 is
  // (16 + 3) * 2 + 1 = 39.
  size_t i = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)) *
                 static_cast<size_t>(layers) +
             static_cast<size_t>(layer);
  return i < weights.size() ? weights[i] : 0.0f;
}

float& TerrainData::Alphamap::at(int row, int column, int layer) {
  static float sink = 0;
  if (row < 0 || column < 0 || layer < 0 || row >= height || column >= width || layer >= layers) {
    Log::Error("Alphamap: cell ({}, {}) layer {} is outside the {} x {} x {} block", row, column, layer, height, width,
               layers);
    // The caller needs a reference to something, so a bad cell gets this shared dummy, reset so
    // that an earlier stray write is not read back.
    sink = 0;
    return sink;
  }
  size_t i = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)) *
                 static_cast<size_t>(layers) +
             static_cast<size_t>(layer);
  // Lets a block with only its dimensions set be filled cell by cell. Growing may move the
  // storage, so do not hold a reference from an earlier call.
  if (i >= weights.size()) weights.resize(i + 1, 0.0f);
  return weights[i];
}

TerrainData::TerrainData() {
  // Sizes the arrays from the field defaults, 1089 heights and 256 weights, so that a new object
  // passes Validate.
  SetHeightmapResolution(heightmapResolution);
  SetAlphamapResolution(alphamapWidth, alphamapHeight, alphamapLayers);
}

void TerrainData::SetHeightmapResolution(int resolution) {
  // At least 2 samples are needed to form a cell; the collider divides by resolution - 1.
  if (resolution < 2 || resolution > 4097) {
    Log::Error("TerrainData {}: heightmap resolution {} is outside 2..4097; using 33", name(), resolution);
    resolution = 33;
  }
  heightmapResolution = resolution;
  heights.assign(static_cast<size_t>(resolution) * static_cast<size_t>(resolution), 0.0f);
  MarkChanged();
}

void TerrainData::SetAlphamapResolution(int width, int height, int layers) {
  if (width < 1 || height < 1 || layers < 1 || width > 4096 || height > 4096 || layers > 64) {
    Log::Error("TerrainData {}: alphamap {} x {} x {} is not usable; using 16 x 16 x 1", name(), width, height, layers);
    width = height = 16;
    layers = 1;
  }
  alphamapWidth = width;
  alphamapHeight = height;
  alphamapLayers = layers;
  alphamaps.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(layers), 0.0f);
  // Stepping by the layer count hits layer 0 of each cell, at 0, 3, 6 with three layers, so the
  // weights of a cell add up to 1.
  for (size_t i = 0; i < alphamaps.size(); i += static_cast<size_t>(layers)) alphamaps[i] = 1;
}

float TerrainData::GetHeight01(int x, int z) const {
  if (heightmapResolution < 1 || heights.empty()) return 0;
  // Clamping lets interpolation ask for the neighbour past the last sample and get the edge
  // height.
  x = std::clamp(x, 0, heightmapResolution - 1);
  z = std::clamp(z, 0, heightmapResolution - 1);
  size_t i = static_cast<size_t>(z) * static_cast<size_t>(heightmapResolution) + static_cast<size_t>(x);
  return i < heights.size() ? heights[i] : 0.0f;
}

float TerrainData::GetInterpolatedHeight(float u, float v) const {
  if (heightmapResolution < 2 || !std::isfinite(u) || !std::isfinite(v)) return 0;
  // Samples sit on the edges of the map: with 33 per side, u = 0.5 lands on sample 16 and u = 1 on
  // sample 32.
  float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(heightmapResolution - 1);
  float fz = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(heightmapResolution - 1);
  int x0 = static_cast<int>(std::floor(fx)), z0 = static_cast<int>(std::floor(fz));
  // These fractions pick the triangle. With tx 0.75 and tz 0.5 the sum passes 1, so heights run
  // from h11: for h11 = 1, h01 = 0.6 and h10 = 0.8 the result is 1 - 0.1 - 0.1 = 0.8.
  float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
  float h00 = GetHeight01(x0, z0), h10 = GetHeight01(x0 + 1, z0);
  float h01 = GetHeight01(x0, z0 + 1), h11 = GetHeight01(x0 + 1, z0 + 1);
  // Same diagonal split as the collider's triangles.
  float h = (tx + tz <= 1) ? h00 + (h10 - h00) * tx + (h01 - h00) * tz
                           : h11 + (h01 - h11) * (1 - tx) + (h10 - h11) * (1 - tz);
  return h * size.y;
}

void TerrainData::SetHeight01(int x, int z, float value) {
  // Unlike GetHeight01, a write outside the map is refused, not clamped, so it cannot alter an
  // edge sample.
  if (x < 0 || z < 0 || x >= heightmapResolution || z >= heightmapResolution) {
    Log::Error("TerrainData {}: height sample ({}, {}) is outside the {} map", name(), x, z, heightmapResolution);
    return;
  }
  if (!std::isfinite(value)) {
    Log::Error("TerrainData {}: refused a height that is not finite", name());
    return;
  }
  size_t i = static_cast<size_t>(z) * static_cast<size_t>(heightmapResolution) + static_cast<size_t>(x);
  if (heights.size() <= i)
    heights.resize(static_cast<size_t>(heightmapResolution) * static_cast<size_t>(heightmapResolution), 0.0f);
  heights[i] = std::clamp(value, 0.0f, 1.0f);
  MarkChanged();
}

TerrainData::Alphamap TerrainData::GetAlphamaps(int x, int y, int width, int height) const {
  Alphamap out;
  int x0 = std::max(0, x), y0 = std::max(0, y);
  // Asking for 5 columns from x = -2 gives columns 0 to 2, so the first returned cell is map
  // column 0, not the requested one.
  int x1 = std::min(alphamapWidth, x + std::max(0, width)), y1 = std::min(alphamapHeight, y + std::max(0, height));
  if (x0 != x || y0 != y || x1 - x0 != width || y1 - y0 != height)
    Log::Warning("TerrainData {}: alphamap block ({}, {}) {} x {} reaches outside the {} x {} map; clipped", name(), x,
                 y, width, height, alphamapWidth, alphamapHeight);
  // A block wholly past the map gives a negative difference, which becomes an empty block.
  out.width = std::max(0, x1 - x0);
  out.height = std::max(0, y1 - y0);
  out.layers = alphamapLayers;
  out.weights.assign(
      static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * static_cast<size_t>(std::max(0, out.layers)),
      0.0f);
  // With mismatched arrays the source index could run past the end, so the caller gets zero
  // weights.
  if (!Validate()) return out;
  for (int r = 0; r < out.height; ++r)
    for (int c = 0; c < out.width; ++c)
      for (int k = 0; k < out.layers; ++k) {
        size_t src =
            ((static_cast<size_t>(y0 + r) * static_cast<size_t>(alphamapWidth)) + static_cast<size_t>(x0 + c)) *
                static_cast<size_t>(alphamapLayers) +
            static_cast<size_t>(k);
        out.weights[((static_cast<size_t>(r) * static_cast<size_t>(out.width)) + static_cast<size_t>(c)) *
                        static_cast<size_t>(out.layers) +
                    static_cast<size_t>(k)] = alphamaps[src];
      }
  return out;
}

void TerrainData::SetAlphamaps(int x, int y, const Alphamap& block) {
  if (!Validate()) return;
  if (block.layers != alphamapLayers) {
    Log::Error("TerrainData {}: alphamap block has {} layers, the map {}", name(), block.layers, alphamapLayers);
    return;
  }
  for (int r = 0; r < block.height; ++r)
    for (int c = 0; c < block.width; ++c) {
      int row = y + r, col = x + c;
      // Cells off the map are skipped without a log line. The block is still read at (r, c), so
      // the remaining cells keep their places.
      if (row < 0 || col < 0 || row >= alphamapHeight || col >= alphamapWidth) continue;
      for (int k = 0; k < block.layers; ++k)
        alphamaps[((static_cast<size_t>(row) * static_cast<size_t>(alphamapWidth)) + static_cast<size_t>(col)) *
                      static_cast<size_t>(alphamapLayers) +
                  static_cast<size_t>(k)] = block.at(r, c, k);
    }
}

bool TerrainData::Validate() const {
  // Negative sizes become 0 before the cast; otherwise -1 times -1 would wrap round to 1 and could
  // match a one-element array.
  size_t wantHeights =
      static_cast<size_t>(std::max(0, heightmapResolution)) * static_cast<size_t>(std::max(0, heightmapResolution));
  size_t wantAlpha = static_cast<size_t>(std::max(0, alphamapWidth)) *
                     static_cast<size_t>(std::max(0, alphamapHeight)) *
                     static_cast<size_t>(std::max(0, alphamapLayers));
  bool ok = heightmapResolution >= 2 && heights.size() == wantHeights && alphamaps.size() == wantAlpha &&
            size.isFinite() && size.x > 0 && size.z > 0 && size.y >= 0;
  if (!ok) {
    // Remembers the last reported object per thread, so checking one bad asset repeatedly logs
    // once.
    static thread_local const TerrainData* lastReported = nullptr;
    if (lastReported != this) {
      lastReported = this;
      Log::Error(
          "TerrainData {}: {} heights for resolution {} and {} layer weights for {} x {} x {} do not match (or the "
          "size is not positive)",
          name(), heights.size(), heightmapResolution, alphamaps.size(), alphamapWidth, alphamapHeight, alphamapLayers);
    }
  }
  return ok;
}

}  // namespace engine
