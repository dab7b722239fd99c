/*
 * Drives the shop's small widgets (price tags, upgrade buttons, the remove button, a cart row and
 * the back button) and checks what they leave behind. The fixture builds a tag switched off, fills
 * in its fields and then activates it. Tests that touch the cart call Showroom() first, because
 * the widgets work on that manager's itemsInCart; money and stored keys are read back through NAVO
 * and the shared key-value store. Some input goes through Click() by widget name, some straight to
 * OnPointerClick() or OnClick().
 */
#include "ShopTest.h"
#include "city/UI/NAVO_UI_CartItem.h"
#include "city/UI/NAVO_UI_CustomizationBackButton.h"
#include "city/UI/NAVO_UI_MainMenuManager.h"
#include "city/UI/NAVO_UI_PurchaseItem.h"
#include "city/UI/NAVO_UI_PurchaseUpgrade.h"
#include "city/UI/NAVO_UI_RemoveItem.h"
#include "engine/ui/Button.h"
#include "vehicle/UI/VEKO_UI_Upgrade.h"

using Item = NAVO_CartItem;
using ItemType = NAVO_CartItem::CartItemType;

namespace {

class ShopWidgets : public shop_test::ShopTest {
 protected:
  // A price tag button with its label, for `item`.
  NAVO_UI_PurchaseItem& PriceTag(const std::string& name, const Item& item, engine::Vector2 pos) {
    engine::SceneObject& o = Widget(name, pos, {160, 60}, false);
    o.AddComponent<engine::Button>();
    auto& tag = o.AddComponent<NAVO_UI_PurchaseItem>();
    tag.item = item;
    engine::SceneObject& label = o.CreateChild("Price");
    tag.priceText.Reset(&label.AddComponent<engine::Text>());
    // Comes last: the tag wakes here and should find its button, item and price text already in
    // place.
    o.SetActive(true);
    return tag;
  }
  // An upgrade button showing `level`, with its price tag and price panel.
  NAVO_UI_PurchaseUpgrade& UpgradeTag(const std::string& name, int basePrice, int level, engine::Vector2 pos) {
    engine::SceneObject& o = Widget(name, pos, {160, 60}, false);
    o.AddComponent<engine::Button>();
    auto& ui = o.AddComponent<VEKO_UI_Upgrade>();
    engine::SceneObject& levelObj = o.CreateChild("Level");
    ui.levelText.Reset(&levelObj.AddComponent<engine::Text>());
    // The level is handed over as label text, because the upgrade tag derives its price from what
    // this label says.
    ui.levelText->text = std::to_string(level);
    auto& tag = o.AddComponent<NAVO_UI_PurchaseUpgrade>();
    tag.item = Item(ItemType::UpgradeEngine, "EngineUp", "Engine", basePrice);
    tag.pricePanel.Reset(&o.CreateChild("PricePanel"));
    // The text sits on the panel object itself, so hiding the panel hides the price with it.
    tag.priceText.Reset(&tag.pricePanel->AddComponent<engine::Text>());
    o.SetActive(true);
    return tag;
  }
  // Call only after UpgradeTag() has returned: the fixture never assigns upgradeUI, the tag holds
  // it by itself once awake.
  static void SetLevel(NAVO_UI_PurchaseUpgrade& tag, int level) {
    tag.upgradeUI->levelText->text = std::to_string(level);
  }
};

}  // namespace

// Needs no Showroom(), since whether an item is bought is answered from the store alone.
TEST_F(ShopWidgets, PriceTagShowsThePriceUntilTheKeyIsStored) {
  auto& tag = PriceTag("Red", Item(ItemType::Paint, "PaintRed", "Red", 2500), {100, 100});
  EXPECT_FALSE(tag.CheckPurchase());
  EXPECT_EQ(tag.priceText->text, "$2500");
  // The presence of the key is what counts: a string does here, while a real purchase stores the
  // number 1.
  engine::KeyValueStore::Shared().SetString("PaintRed", "anything");
  EXPECT_TRUE(tag.CheckPurchase());
  EXPECT_EQ(tag.priceText->text, "");
}

TEST_F(ShopWidgets, ClickingAPriceTagBuysTheItemAtOnceWhenTheMoneySuffices) {
  auto& mm = Showroom();
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  const Item red(ItemType::Paint, "PaintRed", "Red", 700);
  auto& tag = PriceTag("Red", red, {100, 100});
  const int money = NAVO::GetMoney();
  ASSERT_GE(money, 700);

  // One click both adds the item and pays for the cart, which is why the cart is empty again
  // afterwards.
  ASSERT_TRUE(Click("Red"));
  EXPECT_EQ(NAVO::GetMoney(), money - 700);
  EXPECT_EQ(store.GetInt("PaintRed"), 1);
  EXPECT_TRUE(mm.itemsInCart.empty());
  EXPECT_EQ(tag.priceText->text, "");
  EXPECT_TRUE(tag.isPurchased);

  // Too dear: the cart keeps the item, nothing is stored or charged.
  const Item gold(ItemType::Paint, "PaintGold", "Gold", money * 4);
  // Tags are 160 wide and start at x = 100, 300 and 500, so none covers another's click. The price
  // is out of reach whatever the opening balance: from 1000, 300 is left against 4000.
  auto& goldTag = PriceTag("Gold", gold, {300, 100});
  ASSERT_TRUE(Click("Gold"));
  EXPECT_EQ(Toast(), "Not enough money to purchase the cart!");
  EXPECT_EQ(mm.itemsInCart, std::vector<Item>{gold});
  EXPECT_FALSE(store.HasKey("PaintGold"));
  EXPECT_EQ(NAVO::GetMoney(), money - 700);
  EXPECT_EQ(goldTag.priceText->text, "$" + std::to_string(money * 4));

  // With that entry still in the cart, another tag's click pays for the entry already there.
  NAVO::ChangeMoney(money * 4);
  // Blue would be affordable, but a cart that already holds something turns the click into a
  // checkout of its contents. From an opening 1000, the balance is now 300 + 4000; gold takes
  // 4000, and blue is neither added nor stored.
  const Item blue(ItemType::Paint, "PaintBlue", "Blue", 100);
  PriceTag("Blue", blue, {500, 100});
  ASSERT_TRUE(Click("Blue"));
  EXPECT_TRUE(store.HasKey("PaintGold"));
  EXPECT_FALSE(store.HasKey("PaintBlue"));
  EXPECT_TRUE(mm.itemsInCart.empty());
}

TEST_F(ShopWidgets, AGreyedOutPriceTagIgnoresClicks) {
  auto& mm = Showroom();
  auto& tag = PriceTag("Red", Item(ItemType::Paint, "PaintRed", "Red", 10), {100, 100});
  tag.button->SetInteractable(false);
  const int money = NAVO::GetMoney();
  // Click() returns true for a greyed-out button too, so only the money, cart and store can show
  // that nothing happened.
  ASSERT_TRUE(Click("Red"));
  EXPECT_EQ(NAVO::GetMoney(), money);
  EXPECT_TRUE(mm.itemsInCart.empty());
  EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("PaintRed"));
}

TEST_F(ShopWidgets, UpgradeStepPricesRiseWithTheLevelShown) {
  struct Case {
    int base, level;
    const char* label;
  };
  // A step costs base * (level + 1) / 4, multiplied before the division drops the fraction: 999 at
  // level 4 is 4995 / 4 = 1248, whereas dividing first would give 249 * 5 = 1245. From level 5 on
  // the upgrade is complete, so the label is empty and the panel hidden.
  for (const Case& c :
       {Case{1000, 0, "$250"}, Case{1000, 1, "$500"}, Case{1000, 2, "$750"}, Case{1000, 3, "$1000"},
        Case{1000, 4, "$1250"}, Case{999, 0, "$249"}, Case{999, 4, "$1248"}, Case{1000, 5, ""}, Case{1000, 7, ""}}) {
    auto& tag = UpgradeTag("Up" + std::to_string(c.base) + "_" + std::to_string(c.level), c.base, c.level, {0, 0});
    Frames(1);
    SCOPED_TRACE(std::to_string(c.base) + " at level " + std::to_string(c.level));
    EXPECT_EQ(tag.priceText->text, c.label);
    EXPECT_EQ(tag.isUpgraded, c.level >= 5);
    EXPECT_EQ(tag.pricePanel->activeSelf(), c.level < 5);
    // Switches the finished tag off so that it takes no part in the frames run for later cases.
    tag.sceneObject().SetActive(false);
  }
  // By the same rule this would be 2000000000 * 6 / 4 = 3000000000, beyond a 32-bit int, so the
  // result is held at the maximum.
  EXPECT_EQ(NAVO_UI_PurchaseUpgrade::StepPrice(2000000000, 5), INT32_MAX) << "a huge base price must not overflow";
}

TEST_F(ShopWidgets, UpgradeClickPutsTheStepAtItsPriceInTheCartUnlessComplete) {
  auto& mm = Showroom();
  auto& tag = UpgradeTag("Engine", 1000, 0, {100, 100});
  SetLevel(tag, 2);  // the label as the upgrade button shows it after two steps
  // Gives the tag a frame to pick up the changed label before the click.
  Frames(1);
  tag.OnPointerClick();
  ASSERT_EQ(mm.itemsInCart.size(), 1u);
  // The cart entry carries the step price, 1000 * 3 / 4, in place of the base price the tag was
  // given, but keeps its save key. Unlike a paint tag, an upgrade click leaves the entry in the
  // cart.
  EXPECT_EQ(mm.itemsInCart[0].price, 750);
  EXPECT_EQ(mm.itemsInCart[0].saveKey, "EngineUp");

  mm.itemsInCart.clear();
  SetLevel(tag, 5);
  Frames(1);
  tag.OnPointerClick();
  EXPECT_TRUE(mm.itemsInCart.empty());
}

TEST_F(ShopWidgets, RemoveButtonTakesItsKindOutOfTheCartOnlyWhileShownAndInteractable) {
  auto& mm = Showroom();
  // The cart entry and the button's item differ in key, name and price and share only the type, so
  // the type alone decides what is removed.
  mm.itemsInCart = {Item(ItemType::Spoiler, "Spoiler2", "Wing", 300)};
  engine::SceneObject& o = Widget("NoSpoiler", {100, 100});
  auto& button = o.AddComponent<engine::Button>();
  auto& remove = o.AddComponent<NAVO_UI_RemoveItem>();
  remove.item = Item(ItemType::Spoiler, "Spoiler0", "None", 0);

  button.SetInteractable(false);
  ASSERT_TRUE(Click("NoSpoiler"));
  EXPECT_EQ(mm.itemsInCart.size(), 1u);
  EXPECT_TRUE(o.activeSelf());

  button.SetInteractable(true);
  ASSERT_TRUE(Click("NoSpoiler"));
  EXPECT_TRUE(mm.itemsInCart.empty());
  // The button switches itself off once its kind is gone from the cart.
  EXPECT_FALSE(o.activeSelf());
}

TEST_F(ShopWidgets, CartRowShowsNameAndPriceWithASpace) {
  auto& row = world.CreateObject("Row").AddComponent<NAVO_UI_CartItem>();
  row.itemNameText.Reset(&row.sceneObject().CreateChild("Name").AddComponent<engine::Text>());
  row.priceText.Reset(&row.sceneObject().CreateChild("Price").AddComponent<engine::Text>());
  row.SetItem(Item(ItemType::Neon, "NeonBlue", "Blue neon", 300));
  EXPECT_EQ(row.itemNameText->text, "Blue neon");
  // The cart row writes a space after the dollar sign; the price tags do not.
  EXPECT_EQ(row.priceText->text, "$ 300");
  EXPECT_EQ(row.item.saveKey, "NeonBlue");
}

TEST_F(ShopWidgets, BackButtonStaysWhileTheCartHoldsAnItem) {
  auto& mm = Showroom();
  auto& hub = world.CreateObject("Hub").AddComponent<NAVO_UI_MainMenuManager>();
  engine::SceneObject& mainPanel = world.CreateObject("Main");
  engine::SceneObject& refit = world.CreateObject("Refit");
  // Refit is active from creation and Main is switched off below, so the hub starts out on the
  // refit page.
  hub.panels = {engine::Ref<engine::SceneObject>(&mainPanel), engine::Ref<engine::SceneObject>(&refit)};
  hub.panelTitleText.Reset(&world.CreateObject("Title").AddComponent<engine::Text>());
  mainPanel.SetActive(false);
  auto& back = world.CreateObject("Back").AddComponent<NAVO_UI_CustomizationBackButton>();
  // The button is given only the main panel, yet the checks below expect it to consult the cart,
  // warn through the informer and retitle the hub.
  back.mainMenuPanel.Reset(&mainPanel);

  mm.itemsInCart = {Item(ItemType::Paint, "PaintRed", "Red", 700)};
  back.OnClick();
  EXPECT_EQ(Toast(), "You've left items in your cart, please clear or purchase the items!");
  EXPECT_TRUE(refit.activeSelf());
  EXPECT_FALSE(mainPanel.activeSelf());

  // An empty cart is the only thing changed between the two clicks, so it alone lets the second
  // one through.
  mm.itemsInCart.clear();
  back.OnClick();
  EXPECT_FALSE(refit.activeSelf());
  EXPECT_TRUE(mainPanel.activeSelf());
  EXPECT_EQ(hub.panelTitleText->text, "Main Menu");
}
