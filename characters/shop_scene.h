#pragma once
// Assembly of the shop window under a parent the town gives it:
//
//   ShopController& shop = BuildShopWindow(townCanvas.transform());
//   shop.Show();
//
// Buttons are named by their operation: `Buy` (one per commodity row, tap `Buy#K`),
// `ClickGiftButton` and `ClickBuyGiftButton` (one per pack shown), `CloseShopWindow`,
// `ClickCloseSuccessTip`.
namespace engine {
class Transform;
}

namespace tavrin {

class ShopController;

ShopController& BuildShopWindow(engine::Transform& parent);

} // namespace tavrin
