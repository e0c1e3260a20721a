/*
 * Turns a product's price fields into a yes or no on buying. Prices merges them into one cached
 * map, Affordable tests the saved balances against it by the price option, and CanBuy puts the
 * buy-once test in front.
 */
#include "sandbox/GameData/InGameProductData.h"

#include "sandbox/GameData/SaveManager.h"

const std::map<std::string, int32_t>& InGameProductData::Prices() const {
  // The map is kept after the first call, so later edits to price or prices are not seen.
  if (!pricesCache_) {
    std::map<std::string, int32_t> m;
    if (!price.id.empty()) m[price.id] = price.amount;
    for (auto& p : prices)
      if (!p.id.empty()) m[p.id] = p.amount;
    pricesCache_ = std::move(m);
  }
  return *pricesCache_;
}

namespace {
int32_t Balance(const std::string& currency) {
  SaveManager* save = SaveManager::instance.Get();
  return save ? save->userData.GetCurrency(currency) : 0;
}
}  // namespace

bool InGameProductData::Affordable() const {
  const auto& p = Prices();
  // An empty price map is refused under Alternative and accepted under Requisite.
  switch (pricesOption) {
    case PricesOption::Alternative:
      for (auto& [id, amount] : p)
        if (Balance(id) >= amount) return true;
      return false;
    case PricesOption::Requisite:
      for (auto& [id, amount] : p)
        if (Balance(id) < amount) return false;
      return true;
  }
  return false;
}

bool InGameProductData::CanBuy() const {
  if (canBuyOnlyOnce && IsBought()) return false;
  return Affordable();
}

void InGameProductData::Buy(const BuyCallback& callback) {
  if (!CanBuy() && callback) callback(false, "Cannot buy item.");
}
