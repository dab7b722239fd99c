#pragma once
// What kind of device the game runs on, for settings that differ between phones and desktops.
namespace engine::Platform {

// This build runs on desktops only.
constexpr bool IsMobilePlatform() { return false; }

}  // namespace engine::Platform
