#pragma once
// The root of the catalogue entries: an icon and the product operations a shop would use.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

class BaseProductData : public engine::Object {
 public:
  using BuyCallback = std::function<void(bool success, const std::string& message)>;

  // The entry's name in its data file (what GetId gives).
  std::string name;
  std::shared_ptr<engine::Sprite> iconTexture;
  std::string category;

  const std::string& GetName() const override { return name; }

  virtual std::string GetId() const { return name; }
  virtual std::string GetTitle() const = 0;
  virtual std::string GetDescription() const = 0;
  virtual std::string GetPriceText() const = 0;
  virtual bool CanBuy() const = 0;
  virtual void Buy(const BuyCallback& callback) = 0;
};
