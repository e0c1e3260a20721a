// Sprites, audio clips and materials are assets like data: held by key, referred to by key from
// data files, and handed out shared in the form the interface, audio and renderer take. A data
// asset can also be read again into a copy of its own.
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

using namespace assets_test;

namespace {

// Holds one reference of each shared kind plus a list, all as the pointer types that the
// components take directly.
struct Item : DataAsset {
  std::shared_ptr<Sprite> icon;
  std::shared_ptr<AudioClip> clip;
  std::shared_ptr<Material> material;
  std::vector<std::shared_ptr<AudioClip>> hits;
};

struct SharedAssets : DataFixture {
  void SetUp() override {
    // The base must run first: it sets the data root and registers Weapon and Plan, which the copy
    // tests below also use.
    DataFixture::SetUp();
    assets.RegisterDataType<Item>("Item", [](Item& i, const DataReader& r) {
      i.icon = r.Ref<Sprite>("icon");
      i.clip = r.Ref<AudioClip>("clip");
      // Material is the one optional reference; the other fields, the list of hits included, have
      // to be in the file.
      i.material = r.OptionalRef<Material>("material");
      i.hits = r.Refs<AudioClip>("hits");
    });
    // These objects are made by code under a key and have no data file behind them, which is why a
    // copy of one is refused further down.
    assets.RegisterObject("Sprites/Crate", [] {
      auto s = Sprite::Create(Texture2D::Create(32, 16));
      s->name = "Crate";
      return s;
    });
    // One channel with 100 samples at 1000 per second lasts a tenth of a second; the next clip has
    // half as many.
    assets.RegisterObject("Audio/Thud", [] { return AudioClip::Create("thud", 1, 1000, std::vector<float>(100, 0.5f)); });
    assets.RegisterObject("Audio/Knock", [] { return AudioClip::Create("knock", 1, 1000, std::vector<float>(50, 0.5f)); });
    assets.RegisterObject("Materials/Wood", [] { return Material::Create("Lit"); });
  }
};

TEST_F(SharedAssets, DataRefersToSpritesClipsAndMaterialsByKeyAndTheyGoStraightIntoUse) {
  Write("Items/Crate", R"({"$type": "Item", "icon": "Sprites/Crate", "clip": "Audio/Thud",
                          "material": "Materials/Wood", "hits": ["Audio/Knock", "Audio/Thud"]})");
  LogCapture log;
  auto item = Resources::Load<Item>("Items/Crate");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // The very objects the registry holds, not copies.
  EXPECT_EQ(item->icon, Resources::Load<Sprite>("Sprites/Crate"));
  // Resources::Load and a load through the registry are used side by side, and both must lead to
  // the same object.
  EXPECT_EQ(item->clip, assets.Load<AudioClip>("Audio/Thud"));
  EXPECT_EQ(item->material, assets.Load<Material>("Materials/Wood"));
  ASSERT_EQ(item->hits.size(), 2u);
  // "Audio/Thud" appears twice in the file, as the clip and as the second hit, and has to resolve
  // to one object.
  EXPECT_EQ(item->hits[1], item->clip);
  EXPECT_EQ(item->icon->GetName(), "Crate");
  // Thud was registered first, yet Knock is expected first: the result follows the keys.
  EXPECT_EQ(Resources::LoadAll<AudioClip>("Audio"), (std::vector<std::shared_ptr<AudioClip>>{item->hits[0], item->clip}));

  auto* holder = SceneObject::Create("Crate");
  auto* image = holder->AddComponent<Image>();
  image->SetSprite(item->icon);
  EXPECT_EQ(image->sprite(), item->icon);
  auto* renderer = holder->AddComponent<MeshRenderer>();
  renderer->SetMaterial(item->material);
  EXPECT_EQ(renderer->sharedMaterial(), item->material);
  auto* source = holder->AddComponent<AudioSource>();
  // Turned off so that the one-shot below is the sound being tested.
  source->playOnAwake = false;
  source->PlayOneShot(item->clip);
  // With no device opened, the audio system plays into a null backend that keeps a record of each
  // play, so the clip can be checked by name.
  auto* played = t.rt().GetSystem<AudioSystem>().nullBackend();
  ASSERT_NE(played, nullptr);
  ASSERT_FALSE(played->records().empty());
  EXPECT_EQ(played->records().back().clip, "thud");

  // Holders keep what they were given alive, whatever becomes of the registry's index.
  std::weak_ptr<Sprite> icon = item->icon;
  // Setting the root again, even to the same folder, makes the registry drop its data. The weak
  // pointer owns nothing, so it cannot itself be what keeps the sprite alive; item is still in
  // scope and does.
  assets.SetDataRoot(dir.path());
  EXPECT_FALSE(icon.expired());
}

TEST_F(SharedAssets, AReferenceToTheWrongKindOfAssetNamesTheField) {
  // Two fields are wrong in different ways, and both must be reported by one load, so reading has
  // to go on after the first error.
  Write("Items/Bad", R"({"$type": "Item", "icon": "Audio/Thud", "clip": "Sprites/Nothing", "hits": []})");
  LogCapture log;
  EXPECT_EQ(Resources::Load<Item>("Items/Bad"), nullptr);
  EXPECT_TRUE(log.Contains("Bad.json: asset 'Items/Bad', field 'icon': 'Audio/Thud' is another kind of asset",
                           LogLevel::Error));
  EXPECT_TRUE(log.Contains("field 'clip': references unknown asset 'Sprites/Nothing'", LogLevel::Error));
  // A direct load as the wrong kind gives null too, the same as through a reference.
  EXPECT_EQ(Resources::Load<Sprite>("Audio/Thud"), nullptr);
}

TEST_F(SharedAssets, ACopyIsAFreshReadThatSharesWhatItRefersTo) {
  Write("Items/Sword", kSword);
  Write("Plans/Patrol", R"({"$type": "Plan", "steps": [{"$type": "Wait", "seconds": 2}],
                           "costs": {"b": 2, "a": 1}, "weapon": "Items/Sword"})");
  // The shared plan is loaded first, so the copies are made while a cached object exists that
  // could be handed out by mistake.
  auto shared = assets.Load<Plan>("Plans/Patrol");
  ASSERT_NE(shared, nullptr);
  auto a = assets.LoadCopy<Plan>("Plans/Patrol");
  auto b = assets.LoadCopy<Plan>("Plans/Patrol");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, shared);
  // Two copies must differ from each other as well, or a second cache behind LoadCopy would go
  // unnoticed.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->key(), "Plans/Patrol");
  EXPECT_EQ(a->typeTag(), "Plan");
  EXPECT_EQ(a->costs, shared->costs);
  ASSERT_EQ(a->steps.size(), 1u);
  // The steps are built anew for the copy. Sharing them would let the change to seconds below
  // reach the cached plan.
  EXPECT_NE(a->steps[0].get(), shared->steps[0].get());
  EXPECT_EQ(a->weapon, shared->weapon) << "references are the shared assets";
  // Changing a copy touches neither the cached asset nor the next copy.
  a->costs.clear();
  // The file's single step is a Wait, checked by the size above, so the static cast matches the
  // real type.
  static_cast<WaitStep*>(a->steps[0].get())->seconds = 9;
  EXPECT_EQ(shared->costs.size(), 2u);
  EXPECT_FLOAT_EQ(static_cast<WaitStep*>(shared->steps[0].get())->seconds, 2);
  EXPECT_EQ(assets.Load<Plan>("Plans/Patrol"), shared);
  // A later copy has both costs again because it comes from the file, not from an earlier copy.
  EXPECT_EQ(assets.LoadCopy<Plan>("Plans/Patrol")->costs.size(), 2u);
}

TEST_F(SharedAssets, CopiesFailLikeLoads) {
  Write("Items/Sword", kSword);
  Write("Items/Broken", R"({"$type": "Weapon", "title": 3, "damage": 1})");
  LogCapture log;
  // The type is checked for copies as for loads, with the same wording in the log.
  EXPECT_EQ(assets.LoadCopy<Plan>("Items/Sword"), nullptr);
  EXPECT_TRUE(log.Contains("'Items/Sword' is a Weapon, not a Plan", LogLevel::Error));
  EXPECT_EQ(assets.LoadCopy<Weapon>("Items/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains("unknown key 'Items/Nothing'", LogLevel::Error));
  EXPECT_EQ(assets.LoadCopy<Weapon>("Items/Broken"), nullptr);
  EXPECT_TRUE(log.Contains("Broken.json: asset 'Items/Broken', field 'title'", LogLevel::Error));
  // The key exists but belongs to an object made by code, so there is nothing to read again. The
  // message differs from the one for an unknown key.
  EXPECT_EQ(assets.LoadCopy<DataAsset>("Audio/Thud"), nullptr);
  EXPECT_TRUE(log.Contains("'Audio/Thud' is not read from a data file", LogLevel::Error));
  // A file that broke after it was first read: the copy says so, the cached asset stands.
  auto sword = assets.Load<Weapon>("Items/Sword");
  // This overwrites the file after the load above has cached the sword. In the other order there
  // would be no cached asset left to compare with.
  Write("Items/Sword", "{");
  EXPECT_EQ(assets.LoadCopy<Weapon>("Items/Sword"), nullptr);
  EXPECT_TRUE(log.Contains("Sword.json: asset 'Items/Sword', malformed JSON", LogLevel::Error));
  // The failed copy must neither drop nor replace the cached object: the same pointer comes back
  // although the file is now broken.
  EXPECT_EQ(assets.Load<Weapon>("Items/Sword"), sword);
}

}  // namespace
