// Body parts on a small ragdoll: contact damage, limb hit points, tearing off, destruction,
// fire walking along the joints, and the finger letting go of a destroyed limb.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "content/art/HumanoidRagdoll.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PointJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/Puppet.h"
#include "frame/SoundHandler.h"
#include "frame/SoundManager.h"
#include "sandbox/GameController.h"
#include "sandbox/IDragable.h"
#include "sandbox/PlayController.h"
#include "sandbox/GameData/WeaponData.h"
#include "sandbox/items/Weapon.h"
#include "sandbox/objects/BodyPart.h"
#include "sandbox/objects/BodyPartHard.h"
#include "sandbox/objects/CharacterAnimator.h"
#include "sandbox/objects/DynamicObject.h"
#include "sandbox/objects/IStabber.h"
#include "sandbox/objects/RagdollSupport.h"
#include "sandbox/objects/IDecalable.h"
#include "sandbox/objects/Objector.h"
#include "support/TestRuntime.h"

using content::HumanoidBone;
using engine::Vec3;
using Kind = engine::NullAudioBackend::Kind;

namespace {

// A character as its parts see it.
struct FakeOwner : Objector {
  // Gets one entry per ApplyDamage call, at the same index as the point in hitPoints, so the size
  // tells how many hits arrived.
  std::vector<int> damage;
  std::vector<Vec3> hitPoints;
  int disconnects = 0;
  int deaths = 0;
  bool attacking = false;
  bool IsAttacking() const override { return attacking; }
  using Objector::ApplyDamage;
  // Records the hit without taking hit points, so any amount can be dealt while the owner stays
  // alive or dead as the test set it.
  void ApplyDamage(int32_t d, const Vec3& p) override {
    damage.push_back(d);
    hitPoints.push_back(p);
  }
  void OnDisconnectBP() override { ++disconnects; }
  void Dead() override {
    ++deaths;
    isDead = true;
  }
};

// Whatever a hit splashes: the floor, or a part standing in for the struck character.
struct FakeDecal : engine::Component, IDecalable {
  // Raised by both overloads, while direction is stored by the directed one alone, which also
  // checks the splash size.
  int count = 0;
  Vec3 direction{0};
  void Decal(const Vec3&, float) override { ++count; }
  void Decal(const Vec3&, const Vec3& dir, float size) override {
    ++count;
    direction = dir;
    EXPECT_FLOAT_EQ(size, 0.15f);
  }
};

// Stands in for whatever the finger holds. It counts how often the drag is ended and ignores the
// other drag calls.
struct FakeDrag : engine::Component, IDragable {
  int ended = 0;
  void StartDrag() override {}
  void OnDrag(const Vec3&, const Vec3&) override {}
  void OnDragPausing(const Vec3&, const Vec3&) override {}
  void OnUpdateCacheVel() override {}
  void EndDrag() override { ++ended; }
  bool CanDrag() override { return true; }
  void CacheVel() override {}
  engine::RigidBody* GetRigidbody() override { return nullptr; }
  void AddForce(const Vec3&) override {}
  Objector* GetObjector() override { return nullptr; }
  ActionEntity* GetActionEntity() override { return nullptr; }
};

// A ragdoll with body parts set up as a template would, its owner and its bounding box.
struct Character {
  content::HumanoidRig rig;
  FakeOwner* owner = nullptr;      // the stand-in owner...
  DynamicObject* living = nullptr;  // ...or a real character
  // Set for both kinds, while owner or living stays null for the kind not built: tests that ask
  // for a real character must use living, the others owner.
  Objector* holder = nullptr;
  std::map<std::string, BodyPart*> parts;
  engine::Collider* boundingBox = nullptr;

  Character(const Vec3& at, bool muscles, bool real = false) {
    rig = content::HumanoidRagdoll::Build(nullptr, at, {}, muscles);
    if (real) holder = living = rig.root->AddComponent<DynamicObject>();
    else holder = owner = rig.root->AddComponent<FakeOwner>();
    // Given before the parts are set up, because they derive their hit points from it: 0.4 x 100 =
    // 40 for the root of a limb.
    holder->stat.hp = 100;
    rig.root->AddComponent<engine::AudioSource>()->playOnAwake = false;
    rig.root->AddComponent<SoundHandler>();
    for (engine::RigidBody* rb : rig.bodies) Add(rb->gameObject());
    // The bounding box becomes a part too, found under its object name and tagged as a body part,
    // so contacts with it can be tested like those of a bone.
    boundingBox = content::HumanoidRagdoll::AddBoundingBox(rig.root->transform(), {}, rig.bodies);
    boundingBox->gameObject()->tag = "Bodypart";
    Add(boundingBox->gameObject());
    // Runs once all parts exist, since it links joint neighbours in both directions and a
    // neighbour may sit on a body that was added later.
    for (auto& [name, part] : parts) part->EditorSetUp();
  }
  void Add(engine::SceneObject* o) {
    auto* part = o->AddComponent<BodyPart>();
    part->SetUp(holder);
    parts[o->name] = part;
  }
  // Uses at, so a misspelt bone name throws instead of adding a null part to the map.
  BodyPart* operator[](const std::string& name) { return parts.at(name); }
  engine::Collider* Col(const std::string& name) { return parts.at(name)->GetComponent<engine::Collider>(); }
};

struct Bodies : testing::Test {
  testing_support::TestRuntime t;
  std::shared_ptr<SoundPrefab> catalogue = std::make_shared<SoundPrefab>();
  GameController* gc = nullptr;
  engine::Collider* floor = nullptr;
  FakeDecal* floorDecal = nullptr;

  void SetUp() override {
    auto* sm = engine::SceneObject::Create("SoundManager");
    engine::SceneObject::Create("SFX", &sm->transform())->AddComponent<engine::AudioSource>()->playOnAwake = false;
    engine::SceneObject::Create("Music", &sm->transform())->AddComponent<engine::AudioSource>();
    // One short clip, 800 samples at 8000 Hz or 0.1 s, is the whole catalogue; its name is what
    // Thuds looks for.
    catalogue->clips = {{engine::AudioClip::Create("thud", 1, 8000, std::vector<float>(800, 0.1f)), SFX::normalCollision}};
    sm->AddComponent<SoundManager>()->soundPrefab = catalogue;
    gc = engine::SceneObject::Create("GameController")->AddComponent<GameController>();
    gc->config = std::make_shared<ConfigSO>();
    auto* ground = engine::SceneObject::Create("Floor");
    // The box is 1 high, so its top face lies at y = 0.
    ground->transform().SetPosition({0, -0.5f, 0});
    floor = ground->AddComponent<engine::BoxCollider>();
    static_cast<engine::BoxCollider*>(floor)->SetSize({400, 1, 20});
    floorDecal = ground->AddComponent<FakeDecal>();
  }
  // The volumes of the thuds played since the last call.
  std::vector<float> Thuds() {
    std::vector<float> out;
    auto* backend = t.rt().GetSystem<engine::AudioSystem>().nullBackend();
    for (auto& r : backend->records())
      if (r.kind == Kind::Start && r.clip == "thud") out.push_back(r.volume);
    // Clearing makes the next call start empty; a test can also call Thuds just to throw away
    // earlier sounds.
    backend->Clear();
    return out;
  }
  // Hands the part a contact made by hand instead of stepping the physics, so the speed is exact
  // and nothing else touches. The point (0.5, 0.1, 0) and the upward normal are what the damage
  // position and the splash direction are later compared with.
  static void Hit(BodyPart* part, engine::Collider* other, float speed) {
    engine::Collision c;
    c.collider = other;
    c.gameObject = other->gameObject();
    c.thisCollider = part->GetComponent<engine::Collider>();
    c.relativeVelocity = Vec3(speed, 0, 0);
    c.contacts.push_back({Vec3(0.5f, 0.1f, 0), Vec3(0, 1, 0), 0, c.thisCollider, other});
    part->OnCollisionEnter(c);
  }
};

// Each row is one contact of a part of `me`, judged by the damage to either owner, the part's own
// hit points, the splash and the thuds. The owners' records are emptied between rows; hit points
// and splash counts run on and are compared with their values before the hit.
TEST_F(Bodies, ContactDamageTable) {
  Character me({0, 0, 0}, false), them({3, 0, 0}, false);
  // Two different values show whose attack was used: 11 is the other side hitting this owner, 7 is
  // this owner hitting the other.
  me.owner->stat.atk = 7;
  them.owner->stat.atk = 11;
  t.Frames(1);
  ASSERT_TRUE(SoundManager::Instance());
  // Stands in for the struck character: the effect of an attack reaching the other side.
  auto* struck = them["Spine2_M"]->gameObject()->AddComponent<FakeDecal>();
  auto* struckWrist = them["Wrist_L"]->gameObject()->AddComponent<FakeDecal>();
  auto* struckBox = them["BoundingBox"]->gameObject()->AddComponent<FakeDecal>();
  auto* ownSpine = me["Spine2_M"]->gameObject()->AddComponent<FakeDecal>();
  auto* ownBox = me["BoundingBox"]->gameObject()->AddComponent<FakeDecal>();

  // An empty damage or dealt means that no call may arrive at all, which is stricter than a call
  // with 0.
  struct Row {
    const char* what;
    const char* part;
    engine::Collider* other;
    FakeDecal* splash;  // what shows that the hit went through
    float speed;
    bool otherAttacking, ownerDead;
    std::optional<int> damage;  // the owner's own damage
    bool hit;
    std::vector<float> thuds;
    std::optional<int> dealt = {};  // the damage this owner deals the other
  };
  // The floor hurts above 15, and its rows fit speed / 4.5 cut to a whole number: 16 / 4.5 = 3.55
  // gives 3, 45 gives 10, 90 gives 20. Between characters a plain part needs more than 45 and a
  // striking wrist does not, and the amount is the attacker's 11 whatever the speed. Thuds have a
  // fixed volume, 0.8 on the floor and 0.6 against a part, and for a dead owner start between 2
  // and 3 on the floor and between 4 and 5 against a part.
  const Row rows[] = {
      {"floor at 15", "Root_M", floor, floorDecal, 15, false, false, {}, false, {}},
      {"floor at 15.5", "Root_M", floor, floorDecal, 15.5f, false, false, 3, true, {}},
      {"floor at 16", "Spine2_M", floor, floorDecal, 16, false, false, 3, true, {}},
      {"floor at 45", "Shoulder_L", floor, floorDecal, 45, false, false, 10, true, {}},
      {"floor at 90", "BoundingBox", floor, floorDecal, 90, false, false, 20, true, {}},
      {"a knee on the floor", "Knee_L", floor, floorDecal, 90, false, false, {}, false, {0.8f}},
      {"a wrist on the floor", "Wrist_R", floor, floorDecal, 200, false, false, {}, false, {0.8f}},
      {"dead, floor at 3", "Root_M", floor, floorDecal, 3, false, true, {}, false, {0.8f}},
      {"dead, floor at 2", "Root_M", floor, floorDecal, 2, false, true, {}, false, {}},
      {"part vs part at 45", "Root_M", them.Col("Spine2_M"), struck, 45, false, false, {}, false, {}},
      {"part vs part at 46", "Root_M", them.Col("Spine2_M"), struck, 46, false, false, 11, true, {}},
      {"an idle wrist", "Root_M", them.Col("Wrist_L"), struckWrist, 10, false, false, {}, false, {}},
      {"a striking wrist", "Root_M", them.Col("Wrist_L"), struckWrist, 10, true, false, 11, true, {}},
      {"their bounding box", "Head_M", them.boundingBox, struckBox, 1, false, false, {}, true, {}, 7},
      {"dead, part at 5", "Root_M", them.Col("Spine2_M"), struck, 5, false, true, {}, false, {0.6f}},
      {"dead, part at 4", "Root_M", them.Col("Spine2_M"), struck, 4, false, true, {}, false, {}},
      // The thud ends the contact of a dead owner, also against a bounding box or a strike.
      {"dead, their bounding box", "Root_M", them.boundingBox, struckBox, 10, false, true, {}, false, {0.6f}},
      {"dead, a striking wrist", "Root_M", them.Col("Wrist_L"), struckWrist, 10, true, true, {}, false, {0.6f}},
      {"a knee, their bounding box", "Knee_L", them.boundingBox, struckBox, 10, false, false, {}, false, {0.6f}},
      // Parts of one character never hurt it.
      {"own part at 100", "Shoulder_L", me.Col("Spine2_M"), ownSpine, 100, true, false, {}, false, {}},
      {"own bounding box", "Shoulder_L", me.boundingBox, ownBox, 100, false, false, {}, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    me.owner->damage.clear();
    them.owner->damage.clear();
    me.owner->isDead = row.ownerDead;
    them.owner->attacking = row.otherAttacking;
    // This owner gets the flag as well, so that the row with its own part at 100 also proves that
    // attacking does not let a character hurt itself.
    me.owner->attacking = row.otherAttacking;
    const int hp = me[row.part]->hp, before = row.splash->count;
    // Drops what earlier rows played, so that the comparison at the end sees this contact's thuds
    // alone.
    Thuds();
    Hit(me[row.part], row.other, row.speed);
    if (row.damage) {
      ASSERT_EQ(me.owner->damage.size(), 1u);
      EXPECT_EQ(me.owner->damage[0], *row.damage);
      EXPECT_EQ(me.owner->hitPoints[0], Vec3(0.5f, 0.1f, 0));
    } else {
      EXPECT_TRUE(me.owner->damage.empty());
    }
    if (row.dealt) {
      ASSERT_EQ(them.owner->damage.size(), 1u);
      EXPECT_EQ(them.owner->damage[0], *row.dealt);
    } else {
      EXPECT_TRUE(them.owner->damage.empty());
    }
    // The part itself takes the same damage when it keeps its limb's hit points.
    EXPECT_EQ(me[row.part]->hp, hp - (row.damage && me[row.part]->canDisconnect ? *row.damage : 0));
    EXPECT_EQ(row.splash->count - before, row.hit ? 1 : 0);
    EXPECT_EQ(Thuds(), row.thuds);
  }
  // The splash runs across the contact: the normal turned a quarter about z.
  EXPECT_EQ(floorDecal->direction, Vec3(-1, 0, 0));
}

// Follows one left arm from full hit points over torn off to destroyed. The steps build on each
// other, so moving one changes the numbers of those after it.
TEST_F(Bodies, LimbHitPointsTearOffAndDestroy) {
  // Built with muscles, because the test listens to the puppet and looks up the shoulder's muscle.
  Character c({0, 0, 0}, true);
  t.Frames(1);
  BodyPart* shoulder = c["Shoulder_L"];
  ASSERT_EQ(shoulder->hp, 40) << "a part holds 0.4 of its owner's hit points";
  EXPECT_EQ(c["Elbow_L"]->hp, 10) << "only root parts are armed";
  // The torso sits above every root: its damage reaches no part.
  c["Root_M"]->OnGetDmg(50);
  c["Spine2_M"]->OnGetDmg(50);
  EXPECT_EQ(c.owner->disconnects, 0);

  // Damage anywhere on the arm comes off the shoulder's hit points.
  c["Wrist_L"]->OnGetDmg(25);
  c["Elbow_L"]->OnGetDmg(15);
  EXPECT_EQ(shoulder->hp, 0);
  EXPECT_EQ(c["Wrist_L"]->rootPart.Get(), shoulder);
  EXPECT_FALSE(shoulder->isDisconnect) << "0 is not below 0";
  c["Elbow_L"]->OnGetDmg(-30);
  EXPECT_EQ(shoulder->hp, 0) << "damage below 0 heals nothing";

  int disconnected = -1;
  // Keeps the first index alone, so that further reports from lower down the arm cannot overwrite
  // the shoulder's.
  c.rig.puppet->muscleDisconnected.Add([&](int i) { if (disconnected < 0) disconnected = i; });
  // Takes the shoulder from 0 to -1, the first value at which the limb comes off.
  c["Elbow_L"]->OnGetDmg(1);
  EXPECT_TRUE(shoulder->isDisconnect);
  EXPECT_EQ(c.owner->disconnects, 1);
  EXPECT_EQ(c.owner->deaths, 0) << "an arm is not a head";
  EXPECT_EQ(disconnected, c.rig.puppet->FindMuscle("Shoulder_L"));
  EXPECT_FALSE(c.rig.puppet->muscles()[static_cast<size_t>(disconnected)].connected);
  c["Elbow_L"]->OnGetDmg(10);
  EXPECT_EQ(c.owner->disconnects, 1) << "a limb comes off once";

  // Damage arriving lower on the limb never destroys it; on the root itself it does, once its
  // hit points are below -3 x 40.
  c["Elbow_L"]->OnGetDmg(500);
  EXPECT_FALSE(shoulder->isDestroy);
  // Set back to 0 to make the limit exact: 120 leads to -120, which is not below -3 x 40, and one
  // more point to -121, which is.
  shoulder->hp = 0;
  shoulder->OnGetDmg(120);
  EXPECT_FALSE(shoulder->isDestroy);
  shoulder->OnGetDmg(1);
  EXPECT_TRUE(shoulder->isDestroy);
  // A destroyed limb is not deleted: it is parked far to the side with its bodies kinematic down
  // to the wrist, while the torso stays free.
  EXPECT_EQ(shoulder->transform().position(), Vec3(-100, 0, 0));
  EXPECT_TRUE(shoulder->rb->isKinematic());
  EXPECT_TRUE(c["Wrist_L"]->rb->isKinematic());
  EXPECT_FALSE(c["Spine2_M"]->rb->isKinematic());

  // A god takes no part damage.
  c.owner->isGod = true;
  // Without the god flag this would take the right hip, the root of this leg, from 40 to -60.
  c["Knee_R"]->OnGetDmg(100);
  EXPECT_EQ(c["Hip_R"]->hp, 40);
}

TEST_F(Bodies, LosingTheHeadKills) {
  Character c({0, 0, 0}, true);
  t.Frames(1);
  // Uses up exactly the head's 40 hit points, so it still holds; the next point tears it off, and
  // this one loss kills at once.
  c["Head_M"]->OnGetDmg(40);
  EXPECT_EQ(c.owner->deaths, 0);
  c["Head_M"]->OnGetDmg(1);
  EXPECT_EQ(c.owner->disconnects, 1);
  EXPECT_EQ(c.owner->deaths, 1);
  EXPECT_TRUE(c["Head_M"]->isDisconnect);
}

TEST_F(Bodies, LosingAShoulderDropsOnlyThatHandsWeapon) {
  for (bool leftHanded : {false, true})
    for (const char* shoulder : {"Shoulder_L", "Shoulder_R"}) {
      SCOPED_TRACE(testing::Message() << shoulder << (leftHanded ? ", left-handed weapon" : ", right-handed weapon"));
      Character c({0, 0, 0}, false, true);
      WeaponData data;
      data.isLeftHand = leftHanded;
      auto* weapon = engine::SceneObject::Create("Knife")->AddComponent<Weapon>();
      weapon->weaponData = &data;
      c.living->weapon = weapon;
      t.Frames(1);
      c[shoulder]->DisconnectPart();
      // True when both sides are left or both are right: a right-handed weapon with Shoulder_R
      // gives false == false, so it must be dropped.
      bool sameHand = leftHanded == (std::string(shoulder) == "Shoulder_L");
      EXPECT_EQ(c.living->GetWeapon() == nullptr, sameHand);
      // Takes this round's ragdoll out of the scene before the next one is built at the same
      // place.
      c.rig.root->SetActive(false);
    }
}

// Each hit of 41 is one more than a limb holds. Knee and wrist pass theirs up to the hip and
// shoulder, so three different limbs come off, none of them the head, and the owner survives the
// first two.
TEST_F(Bodies, TheThirdLostLimbKills) {
  Character c({0, 0, 0}, false, true);
  t.Frames(1);
  c["Hip_L"]->OnGetDmg(41);
  c["Knee_R"]->OnGetDmg(41);
  EXPECT_FALSE(c.living->isDead);
  c["Wrist_L"]->OnGetDmg(41);
  EXPECT_TRUE(c.living->isDead);
}

TEST_F(Bodies, SetUpByBoneName) {
  Character c({0, 0, 0}, false);
  struct Expect {
    const char* bone;
    bool canDisconnect, canGetDamge, canTakeDmg, isHead, isLeftHand, isRightHand;
  };
  // Hips, shoulders and head can come off and be hurt; torso and bounding box can be hurt but not
  // come off. Knees and wrists carry canTakeDmg instead, and elbows and ankles carry no flag. That
  // is why a knee or wrist hitting the floor in the contact table costs its owner nothing.
  const Expect table[] = {
      {"Hip_L", true, true, false, false, false, false},     {"Hip_R", true, true, false, false, false, false},
      {"Shoulder_L", true, true, false, false, true, false}, {"Shoulder_R", true, true, false, false, false, true},
      {"Head_M", true, true, false, true, false, false},     {"Knee_L", false, false, true, false, false, false},
      {"Wrist_R", false, false, true, false, false, false},  {"Root_M", false, true, false, false, false, false},
      {"Spine2_M", false, true, false, false, false, false}, {"BoundingBox", false, true, false, false, false, false},
      {"Elbow_L", false, false, false, false, false, false}, {"Ankle_R", false, false, false, false, false, false},
  };
  for (const Expect& e : table) {
    SCOPED_TRACE(e.bone);
    BodyPart* p = c[e.bone];
    EXPECT_EQ(p->canDisconnect, e.canDisconnect);
    EXPECT_EQ(p->canGetDamge, e.canGetDamge);
    EXPECT_EQ(p->CanTakeDmg(), e.canTakeDmg);
    EXPECT_EQ(p->isHead, e.isHead);
    EXPECT_EQ(p->isLeftHand, e.isLeftHand);
    EXPECT_EQ(p->isRightHand, e.isRightHand);
    // A part is its own root exactly when it can come off; damage from the parts below it is
    // collected there.
    EXPECT_EQ(p->rootPart.Get() == p, e.canDisconnect);
  }
  // Joint neighbours both ways, each once, even when set up again.
  c["Elbow_L"]->EditorSetUp();
  // Shoulder and wrist; a second setup that appended again would give 4.
  ASSERT_EQ(c["Elbow_L"]->connectedParts.size(), 2u);
  EXPECT_EQ(c["Spine2_M"]->connectedParts.size(), 4u) << "root, head and both shoulders";
  // A custom part keeps its flags.
  c["Elbow_L"]->custom = true;
  // Setup by name would put this back to false for an elbow, so the value survives only if custom
  // is respected.
  c["Elbow_L"]->canGetDamge = true;
  c["Elbow_L"]->EditorSetUp();
  EXPECT_TRUE(c["Elbow_L"]->canGetDamge);
}

TEST_F(Bodies, FireWalksAlongTheJoints) {
  gc->config->timeBurnSpread = 0.25f;
  Character c({0, 0, 0}, false);
  t.Frames(1);
  // Lists the burning parts in this fixed order rather than the order they caught fire, so results
  // compare directly. Head and right wrist are included to show fire that went too far.
  auto burning = [&] {
    std::vector<std::string> out;
    for (const char* n : {"Wrist_L", "Elbow_L", "Shoulder_L", "Spine2_M", "Head_M", "Wrist_R"})
      if (c[n]->IsBurning()) out.push_back(n);
    return out;
  };
  using V = std::vector<std::string>;
  c["Wrist_L"]->Burn();
  EXPECT_EQ(burning(), V({"Wrist_L"}));
  EXPECT_EQ(c["Shoulder_L"]->hp, 35) << "the first tick comes at once";
  t.Seconds(0.2f, 0.01f);
  EXPECT_EQ(burning(), V({"Wrist_L"}));
  t.Seconds(0.15f, 0.01f);  // 0.35 s
  EXPECT_EQ(burning(), V({"Wrist_L", "Elbow_L"}));
  // Wrist at 0 and 0.3, elbow at 0.25.
  EXPECT_EQ(c["Shoulder_L"]->hp, 25);
  t.Seconds(0.25f, 0.01f);  // 0.6 s
  EXPECT_EQ(burning(), V({"Wrist_L", "Elbow_L", "Shoulder_L"}));
  t.Seconds(0.25f, 0.01f);  // 0.85 s
  // The head, next along the spine, would catch fire at 1.0 s and must still be missing here.
  EXPECT_EQ(burning(), V({"Wrist_L", "Elbow_L", "Shoulder_L", "Spine2_M"}));
  EXPECT_EQ(c.owner->damage.size(), 0u) << "fire burns the parts; the owner's hit points are the status effect's";

  // Put out before its spread is due, a part passes nothing on.
  Character other({5, 0, 0}, false);
  t.Frames(1);
  other["Wrist_R"]->Burn();
  other["Wrist_R"]->CancelBurn();
  // Twice the spread time, so the fire would have reached the elbow had it not been put out.
  t.Seconds(0.5f, 0.01f);
  EXPECT_FALSE(other["Elbow_R"]->IsBurning());
  EXPECT_EQ(other["Shoulder_R"]->hp, 35) << "one tick, then out";
  // Switched off, every part goes out; an inactive part cannot be lit.
  c.rig.root->SetActive(false);
  EXPECT_FALSE(c["Wrist_L"]->IsBurning());
  c["Wrist_L"]->Burn();
  EXPECT_FALSE(c["Wrist_L"]->IsBurning());
}

TEST_F(Bodies, ADestroyedLimbLeavesTheFinger) {
  Character c({0, 0, 0}, false);
  auto* point = engine::SceneObject::Create("Point");
  auto* pointRb = point->AddComponent<engine::RigidBody>();
  // Kinematic, so the point holds still and does not fall or get pulled along by what hangs on the
  // joint.
  pointRb->SetKinematic(true);
  auto* joint = point->AddComponent<engine::PointJoint>();
  auto* pco = engine::SceneObject::Create("PlayController");
  // Off while pointRb is filled in, so that the controller starts up with its point already known.
  pco->SetActive(false);
  auto* pc = pco->AddComponent<PlayController>();
  pc->pointRb = pointRb;
  pco->SetActive(true);
  t.Frames(1);
  // Held by the hand of the arm that is destroyed.
  auto* drag = c["Wrist_L"]->gameObject()->AddComponent<FakeDrag>();
  // Together with currentDrag below, this fakes a drag in progress without any pointer input.
  joint->SetConnectedBody(c["Wrist_L"]->rb.Get());
  pc->currentDrag = drag;
  // A stale position, so that the last check can tell it was replaced by the finger's.
  pc->lastMousePos = Vec3(-500, -500, 0);
  // Tears off and destroys in a single hit: 40 - 161 = -121, just below the limit of -120, where
  // 160 would stop short of it.
  c["Shoulder_L"]->OnGetDmg(161);
  ASSERT_TRUE(c["Shoulder_L"]->isDestroy);
  EXPECT_EQ(pc->currentDrag, nullptr);
  EXPECT_EQ(drag->ended, 1);
  EXPECT_EQ(joint->connectedBody(), nullptr);
  engine::Vec2 m = engine::Input::mousePosition();
  EXPECT_EQ(pc->lastMousePos, Vec3(m.x, m.y, 0)) << "a pan from here starts where the finger is";
}

}  // namespace

namespace {

// A hard part's contacts: only its owner's hit points, no part damage, thuds or splashes.
TEST_F(Bodies, HardPartsDamageOnlyTheirOwner) {
  Character them({3, 0, 0}, false);
  auto* hardObj = engine::SceneObject::Create("Plate");
  hardObj->tag = "Bodypart";
  hardObj->AddComponent<engine::BoxCollider>();
  hardObj->AddComponent<engine::RigidBody>();
  auto* owner = hardObj->AddComponent<FakeOwner>();
  auto* hard = hardObj->AddComponent<BodyPartHard>();
  hard->SetUp(owner);
  auto* struck = them["Spine2_M"]->gameObject()->AddComponent<FakeDecal>();
  t.Frames(1);
  // The counterpart of Hit for a hard part: a contact made by hand, with the speed along y and no
  // collider named for the part's own side.
  auto hit = [&](engine::Collider* other, float speed) {
    engine::Collision c;
    c.collider = other;
    c.relativeVelocity = Vec3(0, speed, 0);
    c.contacts.push_back({Vec3(1, 0, 0), Vec3(0, 1, 0), 0, nullptr, other});
    hard->OnCollisionEnter(c);
  };
  // Hard parts share the limits of the ordinary ones, above 15 on the floor and above 45 against
  // another part, so in both pairs of hits just the second one counts.
  hit(floor, 15);
  hit(floor, 90);
  EXPECT_EQ(owner->damage, std::vector<int>({20}));
  EXPECT_EQ(floorDecal->count, 0);
  EXPECT_TRUE(Thuds().empty());
  them.owner->stat.atk = 11;
  hit(them.Col("Spine2_M"), 45);
  hit(them.Col("Spine2_M"), 46);
  EXPECT_EQ(owner->damage, std::vector<int>({20, 11})) << "the other character's hit lands on this owner";
  EXPECT_EQ(struck->count, 0) << "no splashes from hard parts";
  EXPECT_EQ(hard->GetRigidbody(), hardObj->GetComponent<engine::RigidBody>());
  // The same list object the owner holds, not a copy, so a change made through it reaches the
  // owner.
  EXPECT_EQ(hard->GetListCols(), &owner->colliders);
  EXPECT_FALSE(hard->CanTakeDmg());
  hard->DisconnectPart();
  // Detaching a hard part shows in its object's layer, with no puppet or joint involved.
  EXPECT_EQ(hardObj->layer(), BodyPartHard::kDetachedLayer);

  // Blades are listed once each, on either kind of part.
  struct Blade : engine::Component, IStabber {
    bool IsStabbing() const override { return false; }
    void OnStabEnter(IStabbale*, engine::Collider*, const std::vector<engine::Ref<engine::Collider>>&) override {}
    void OnStabExit(IStabbale*, const std::vector<engine::Ref<engine::Collider>>&) override {}
    engine::Vec3 GetStabberDirection() const override { return engine::Vec3(1, 0, 0); }
    void IgnoreCollision(engine::Collider*) override {}
    void EnableCollision(engine::Collider*) override {}
    void CleanStabbleList() override {}
  };
  Blade& a = *engine::SceneObject::Create("BladeA")->AddComponent<Blade>();
  Blade& b = *engine::SceneObject::Create("BladeB")->AddComponent<Blade>();
  // Both kinds of part are driven through the interface they share. Blade a enters twice and
  // leaves twice: a double entry must not list it twice, and the second exit must neither fail nor
  // remove b.
  for (IStabbale* s : std::vector<IStabbale*>{hard, them["Elbow_L"]}) {
    s->OnStabberEnter(&a);
    s->OnStabberEnter(&a);
    s->OnStabberEnter(&b);
    s->OnStabberExit(&a);
    s->OnStabberExit(&a);
  }
  // Unwraps the interface references into plain pointers so that the whole list can be compared at
  // once.
  auto listed = [](const std::vector<InterfaceRef<IStabber>>& list) {
    std::vector<IStabber*> out;
    for (auto& s : list) out.push_back(s.Get());
    return out;
  };
  EXPECT_EQ(listed(hard->stabbers), std::vector<IStabber*>({&b}));
  EXPECT_EQ(listed(them["Elbow_L"]->stabbers), std::vector<IStabber*>({&b}));
}

TEST_F(Bodies, RagdollSupportSwitchesBetweenAnimationAndRagdoll) {
  Character c({0, 0, 0}, false);
  auto* support = c.rig.character->AddComponent<RagdollSupport>();
  c.rig.character->AddComponent<engine::BoxCollider>();
  auto* own = c.rig.character->AddComponent<engine::RigidBody>();
  c.rig.character->AddComponent<CharacterAnimator>()->animator = c.rig.animator;
  // Called after the body has been added, because this is what fills support->rb.
  support->EditorSetUp();
  ASSERT_EQ(support->rb.Get(), own);
  // The bodies that are switched between free and kinematic; Hip_L is checked as a sample and
  // Root_M is the one whose position counts on standing up.
  support->bps = {c["Root_M"], c["Spine2_M"], c["Hip_L"]};
  t.Frames(1);

  // While the bones move freely, the character's own body must keep out of their way: kinematic
  // and without collisions.
  support->RagDollActive(true);
  EXPECT_FALSE(c.rig.animator->enabled());
  EXPECT_FALSE(c["Hip_L"]->rb->isKinematic());
  EXPECT_TRUE(own->isKinematic());
  EXPECT_FALSE(own->detectCollisions());

  // Moves the root bone as a fall would, leaving the character's object behind, so that standing
  // up has a distance to make good. The result is checked without running a frame, so the move
  // must happen within the call.
  c["Root_M"]->rb->SetPosition(Vec3(2, 0.4f, 0));
  support->RagDollActive(false);
  EXPECT_TRUE(c.rig.animator->enabled());
  EXPECT_TRUE(c["Hip_L"]->rb->isKinematic());
  EXPECT_TRUE(own->detectCollisions());
  EXPECT_EQ(support->transform().position(), Vec3(2, 0.4f, 0)) << "it stands up where its top bone lies";
}

}  // namespace
