#pragma once
// What an upgrade manager offers its car: being initialised by the car hub after the plain parts.

class VEKO_CarController;

class IVEKO_UpgradeComponent {
 public:
  virtual ~IVEKO_UpgradeComponent() = default;
  virtual void Initialize(VEKO_CarController* car) = 0;
};
