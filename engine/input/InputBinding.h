#pragma once
// One binding of an action: a control path, or a composite head ("1DAxis", "2DVector") or one of its parts.
#include <string>

namespace engine {

struct InputBinding {
  std::string id;    ///< unique in the asset; stored overrides refer to it
  std::string name;  ///< a composite part's name ("up", "negative"); a composite head's own name
  std::string path;  ///< "<Keyboard>/w"; for a composite head the composite type
  std::string interactions;
  std::string processors;  ///< "invert", "scale(factor=2)", "clamp(min=0,max=1)", ";"-separated
  std::string groups;      ///< control schemes, ";"-separated ("Keyboard;Gamepad")
  std::string action;      ///< name of the action it belongs to
  bool isComposite = false;
  bool isPartOfComposite = false;

  // Set by overrides; empty = none.
  std::string overridePath;
  std::string overrideInteractions;
  std::string overrideProcessors;

  const std::string& effectivePath() const { return overridePath.empty() ? path : overridePath; }
  const std::string& effectiveProcessors() const {
    return overrideProcessors.empty() ? processors : overrideProcessors;
  }
  const std::string& effectiveInteractions() const {
    return overrideInteractions.empty() ? interactions : overrideInteractions;
  }
  bool hasOverrides() const {
    return !overridePath.empty() || !overrideProcessors.empty() || !overrideInteractions.empty();
  }
};

}  // namespace engine
