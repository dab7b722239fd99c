#pragma once
// What a customization choice button asks of the shop's price tag on its buy button. The shop lives in the
// game framework above this package, so the widgets reach it through these interfaces only.

class IVEKO_PurchaseTag {
 public:
  virtual ~IVEKO_PurchaseTag() = default;
  // Whether the item is owned, read from the key-value store now; refreshes the price label.
  virtual bool CheckPurchase() = 0;
  // The same refresh, after a choice was fitted.
  virtual void CheckOnclickPurchase() = 0;
};

class IVEKO_CartRemover {
 public:
  virtual ~IVEKO_CartRemover() = default;
  // Takes the button's item kind out of the cart and hides the button.
  virtual void OnClick() = 0;
};
