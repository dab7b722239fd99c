#pragma once
// One customization item the player has put in the showroom's cart, not yet paid for.
#include <cstdint>
#include <string>

#include "engine/core/Serialization.h"

struct NAVO_CartItem {
  enum class CartItemType : int32_t {
    Paint = 0,
    Wheel = 1,
    Spoiler = 2,
    Decal = 3,
    Neon = 4,
    UpgradeEngine = 5,
    UpgradeHandling = 6,
    UpgradeSpeed = 7
  };

  NAVO_CartItem() = default;
  NAVO_CartItem(CartItemType itemType, std::string saveKey, std::string itemName, int price)
      : itemType(itemType), saveKey(std::move(saveKey)), itemName(std::move(itemName)), price(price) {}

  CartItemType itemType = CartItemType::Paint;
  std::string saveKey;   ///< key-value store key that marks the item bought (the integer 1)
  std::string itemName;  ///< shown in the cart list
  int price = 0;         ///< money

  CD_PLAIN_FIELDS(itemType, saveKey, itemName, price)

  friend bool operator==(const NAVO_CartItem&, const NAVO_CartItem&) = default;
};

CD_ENUM_NAMES(NAVO_CartItem::CartItemType, "Paint", "Wheel", "Spoiler", "Decal", "Neon", "UpgradeEngine",
              "UpgradeHandling", "UpgradeSpeed")
