/*
 * Keeps the package's content names and shader package names as plain data, handed out by a static
 * accessor.
 */
#pragma once
// The demo content list of the package (no run-time behaviour).
#include <string>
#include <vector>

#include "engine/core/Assets.h"

class VEKO_DemoContent : public engine::Asset {
 public:
  CD_TYPE(VEKO_DemoContent, engine::Asset)

  int instanceId = 0;
  bool dontAskDemoContent = false;
  std::vector<std::string> contents;
  std::string builtinShaderPackage, builtinShaderContent, urpShaderPackage, urpShaderContent;

  // Lists the seven data members in declaration order; keep the two in step.
  CD_FIELDS(instanceId, dontAskDemoContent, contents, builtinShaderPackage, builtinShaderContent, urpShaderPackage,
            urpShaderContent)

  static VEKO_DemoContent* Instance();
};
