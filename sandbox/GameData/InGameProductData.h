#pragma once
// A product priced in in-game currencies, with a title and a description.
#include <map>
#include <optional>
#include <vector>

#include "sandbox/GameData/BaseProductData.h"
#include "sandbox/GameData/InGameCurrency.h"

enum class PricesOption : int32_t { Alternative = 0, Requisite = 1 };

class InGameProductData : public BaseProductData {
 public:
  std::string title;
  std::string description;
  PricesOption pricesOption = PricesOption::Alternative;
  InGameCurrency price;
  std::vector<InGameCurrency> prices;
  bool canBuyOnlyOnce = false;

  // Currency id -> amount, from `price` then `prices` (a later id replaces an earlier one);
  // built on first use.
  const std::map<std::string, int32_t>& Prices() const;

  std::string GetTitle() const override { return title; }
  std::string GetDescription() const override { return description; }
  std::string GetPriceText() const override { return "N/A"; }
  bool CanBuy() const override;
  // Changes nothing; only reports a refusal.
  void Buy(const BuyCallback& callback) override;
  virtual bool IsBought() const { return true; }
  virtual void AddPurchasedItem() {}
  virtual void RemovePurchasedItem() {}

 protected:
  // The price rule on the balances, without the buy-once test.
  bool Affordable() const;

 private:
  mutable std::optional<std::map<std::string, int32_t>> pricesCache_;
};
