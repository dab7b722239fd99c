#pragma once
// What every vehicle part offers its car: being initialised by the car hub.

class VEKO_CarController;

class IVEKO_Component {
 public:
  virtual ~IVEKO_Component() = default;
  virtual void Initialize(VEKO_CarController* car) = 0;
};
