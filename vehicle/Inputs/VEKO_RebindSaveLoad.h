#pragma once
// Stores every binding override of the input-action asset under the key "rebinds" and applies them again.
class VEKO_RebindSaveLoad {
 public:
  static void Save();
  static void Load();
};
