// The runner's reactions to the tagged level objects it touches, its deaths,
// the respawn sequence and the finish.
#include <string>

#include "game/flow/Const.h"
#include "game/level/FadeSwitchCtrl.h"
#include "game/level/PushGround.h"
#include "game/level/ThrowGround.h"
#include "game/player/RegisteredCall.h"
#include "game/player/ServiceCalls.h"
#include "game/player/SoundManager.h"
#include "game/player/StickmanCtrl.h"
#include "game/player/WallJump.h"
#include "game/services/Analytics.h"
#include "platform/runtime/device.h"
#include "platform/runtime/physics/BoxCollider2D.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/physics/Collision2D.h"
#include "platform/runtime/physics/Rigidbody2D.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/random.h"
#include "platform/runtime/render/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/transition.h"

namespace {
// A case-sensitive search anywhere in the name: "ground_ice_2" contains "ice", "Ice" does not, and
// "slice" does.
bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }
std::string ContactsNumbered(const char* name, int n) { return name + std::to_string(n); }

void PlaySound(SoundType type) {
  if (SoundManager* sound = SoundManager::Instance) sound->OnPlaySound(type);
}

// The "platform" of "level_failed" before any collision of the runner ended.
constexpr const char* kNoPlatform = "none";
}  // namespace

// ---------------------------------------------------------------- triggers

void StickmanCtrl::OnTriggerEnter2D(Collider2D* other) {
  // Ignoring triggers after a death or finish keeps one event from starting a second respawn or a
  // second end of level.
  if (!other || _state == State::Dead || _state == State::Finish) return;
  ReactToTrigger(other);
}

void StickmanCtrl::ReactToTrigger(Collider2D* other) {
  GameObject* go = other->gameObject();
  const std::string& name = go->name();

  if (other->CompareTag(Const::TAG_FINISH)) {
    OnFinish(go);
  } else if (other->CompareTag(Const::TAG_FLOOR)) {
    SetMyState(State::Dead);
    // The shortest wait of the deaths here: OnReset follows half a second after the fall.
    StartCoroutine(IESpawn(0.5f));
    PlaySound(SoundType::Fall);
    ServiceCalls::ShowInterstitial();
    if (PlayerPrefs::GetInt("vibrate", 0) != 0) Device::Vibrate();
    const std::string level = std::to_string(ServiceCalls::Level());
    // The platform is the last object whose collision with the runner ended. It may have been
    // destroyed since, and then "none" is reported as well.
    GameObject* platform = _oldPlatform.get();
    Analytics::LogEvent(EventCatalogue::LEVEL_FAILED,
                        {{EventCatalogue::P_LEVEL, level},
                         {EventCatalogue::P_PLATFORM, platform ? platform->name() : std::string(kNoPlatform)}});
    Analytics::TrackEvent(AttributionKey::LevelFailed, {{EventCatalogue::CB_LEVEL, level}});
  } else if (other->CompareTag(Const::TAG_THROW_GROUND)) {
    // The trigger may sit on a child of the pad, so the controller is searched for upwards.
    if (ThrowGround* pad = go->GetComponentInParent<ThrowGround>()) pad->OnPlayAnim();
    OnOtherPushMe(State::Push, {kThrowForce, 0});
    // OnOtherPushMe ignores a runner in Fly. This line still puts it into Push without the force,
    // and IEPushTimer then stops it 0.1 s later. After an accepted push the state is already Push
    // and the line is skipped.
    if (_state != State::Push && _state != State::Finish) SetMyState(State::Push);
  } else if (other->CompareTag(Const::TAG_ARROW)) {
    const Vector3 up = other->transform()->up();
    // The push goes against the arrow's up axis: an up of (-1, 0) gives a force of (1000, 0), to
    // the right.
    OnOtherPushMe(State::Push, Vector2{up.x, up.y} * -kArrowForce);
    if (_state != State::Push && _state != State::Finish) SetMyState(State::Push);
  } else if (other->CompareTag(Const::TAG_FADE_SWITCH)) {
    // A switch without its controller is no switch: the runner runs on.
    FadeSwitchCtrl* fadeSwitch = go->GetComponent<FadeSwitchCtrl>();
    if (!fadeSwitch || fadeSwitch->HasShow()) return;
    SetVelocityX(0);
    // Serves as a lock while the switch is pressed: Update ignores steering, and OnJump and
    // OnUpMove return early. The callback in IEPressSwitch releases it by setting Idle.
    SetMyState(State::WallJump);
    SetAnimationName("Idle1");
    StartCoroutine(IEPressSwitch(fadeSwitch));
  } else if (other->CompareTag(Const::TAG_TRAP_BOX)) {
    SetMyState(State::Dead);
    // With the box off the body no longer rests on anything. OnReset enables both the box and the
    // wall sensor again.
    if (BoxCollider2D* c = _myCollider.get()) c->SetEnabled(false);
    if (WallJump* w = _wallCheck.get()) w->gameObject()->SetActive(false);
    // Set after the state, because the Dead entry has just started "Fall Die".
    SetAnimationName("Die");
    StartCoroutine(IESpawn(2.0f));
  } else if (other->CompareTag(Const::TAG_CHECK_POINT)) {
    // The latest checkpoint touched wins, even if it lies further back in the level.
    _openDoor = go->transform();
  } else if (other->CompareTag(Const::TAG_TRY_SKIN)) {
    // A stand without its controller offers nothing to take.
    if (Component* stand = RegisteredCall::Find(go, "TrySkinCtrl")) OnTrySkin(stand);
  } else if (other->CompareTag(Const::TAG_PIKE)) {
    OnDead();
  } else if (other->CompareTag(Const::TAG_ITEM)) {
    if (Contains(name, "WaterMelon")) _countCoin += kMelonCoins;
  }
}

Routine StickmanCtrl::IEPressSwitch(Ref<FadeSwitchCtrl> fadeSwitch) {
  co_await WaitForSeconds(0.5f);
  Ref<StickmanCtrl> self(this);
  // Idle is set inside the callback, before OnPlayAnim tests the state, so "Idle1" loops once the
  // button is pressed. The platform appears at the same moment.
  OnPlayAnim("Press_button", "Idle1", [self, fadeSwitch] {
    if (StickmanCtrl* me = self.get()) me->SetMyState(State::Idle);
    if (FadeSwitchCtrl* s = fadeSwitch.get()) s->OnShowPlatform();
  });
}

void StickmanCtrl::OnTrySkin(Component* stand) {
  const Value unlock = RegisteredCall::Get(stand, "Unlock");
  // A missing Unlock property, or one that is not an integer, counts as not free and leads to the
  // advert.
  const bool free = unlock.kind == ValueKind::Int && unlock.integer == static_cast<int64_t>(UnlockTypes::Free);
  if (free) {
    TakeSkin(stand);
    return;
  }
  // Stops the runner and its run sound before the advert is shown.
  OnUpMove();
  Ref<StickmanCtrl> self(this);
  // The advert can outlast both the runner and the stand, so the callback holds references and
  // tests them when it ends.
  Ref<Component> standRef(stand);
  ServiceCalls::ShowReward(
      [self, standRef] {
        StickmanCtrl* me = self.get();
        if (!me) return;
        me->TakeSkin(standRef);
        me->OnUpMove();
      },
      RewardType::Try_Skin);
}

void StickmanCtrl::TakeSkin(Ref<Component> standRef) {
  Component* stand = standRef.get();
  if (!stand) return;  // the stand went with its scene while the advert played
  const Value skin = RegisteredCall::Get(stand, "SkinID");
  const Value hero = RegisteredCall::Get(stand, "Hero");
  const std::string skinId = skin.kind == ValueKind::String ? skin.text : std::string();
  // A stand with no integer Hero falls back to the default hero; the skin is still changed.
  const HeroType heroType = hero.kind == ValueKind::Int ? static_cast<HeroType>(hero.integer) : HeroType::Default;
  OnChangeSkin(skinId, Color::White(), heroType);
  const Value fx = RegisteredCall::Get(stand, "FxBuff");
  if (fx.kind == ValueKind::Object)
    if (auto* buff = dynamic_cast<ParticleSystem*>(fx.object)) {
      buff->transform()->SetPosition(transform()->position() + Vector3{0, 1, 0});
      buff->Play();
    }
  RegisteredCall::Call(stand, "OnChangeSkin");
  // From here on OnReset keeps the skin taken instead of drawing a random default figure.
  _isDefaulSkin = false;
  Analytics::TrackEvent(AttributionKey::TrySkin, {{EventCatalogue::CB_LEVEL, std::to_string(ServiceCalls::Level())},
                                                  {EventCatalogue::CB_TYPE, skinId}});
}

// ---------------------------------------------------------------- the finish

void StickmanCtrl::OnFinish(GameObject* gate) {
  // The entry of Finish starts the win animation, whose completion ends the level. The special
  // gates below replace that animation and end the level by timer.
  SetMyState(State::Finish);
  SetVelocityX(0);
  PlaySound(SoundType::Portal);
  const std::string& name = gate->name();
  if (Contains(name, "lose")) {
    PlayOnce("Lose");
    StartCoroutine(IEShowEndGame(1.5f));
  }
  if (Contains(name, "Imprision")) {
    Ref<StickmanCtrl> self(this);
    Ref<GameObject> gateRef(gate);
    // The state is Finish and not Idle, so OnPlayAnim does not loop the second name; the callback
    // sets the win animation itself and then opens the prison.
    OnPlayAnim("Set_free", ContactsNumbered("Win", Random::Range(1, 3)), [self, gateRef] {
      StickmanCtrl* me = self.get();
      if (!me) return;
      me->SetAnimationName(ContactsNumbered("Win", Random::Range(1, 3)));
      if (Component* prison = RegisteredCall::Find(gateRef.get(), "ImprisionCtrl")) RegisteredCall::Call(prison, "OnOpenLock");
      me->StartCoroutine(me->IEShowEndGame(1.5f));
    });
  }
  const std::string level = std::to_string(ServiceCalls::Level());
  Analytics::LogEvent(EventCatalogue::LEVEL_COMPLETE, {{EventCatalogue::P_LEVEL, level}});
  Analytics::TrackEvent(AttributionKey::LevelComplete, {{EventCatalogue::CB_LEVEL, level}});
}

Routine StickmanCtrl::IEShowEndGame(float delay) {
  co_await WaitForSeconds(delay);
  // The coins are read after the wait, not when the timer starts.
  ServiceCalls::ShowEndGame(_countCoin);
}

// ---------------------------------------------------------------- collisions

void StickmanCtrl::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject* go = collision.gameObject;
  if (!go) return;
  if (go->CompareTag(Const::TAG_PUSH_GROUND)) {
    if (PushGround* pad = go->GetComponent<PushGround>()) pad->OnPlayAnim();
    // With a jump force of 600 this is 900 upward. Unlike OnSpringPush it does not clear the
    // velocity first, so speed the body still has adds to the launch.
    OnOtherPushMe(State::Fly, {0, Const::JUMP_FORCE * kPadLaunch});
    PlaySound(SoundType::Slime);
    _justFall = false;
    _isFly = true;
  } else if (go->CompareTag(Const::TAG_GROUND)) {
    _isSlippery = Contains(go->name(), "ice");
    _isIronBars = Contains(go->name(), "iron");
    // The state has not changed, so its entry is rerun by hand to switch between the normal, ice
    // and iron bar walk.
    if (_state == State::Move) UpdateStateAnimation();
  } else if (go->CompareTag(Const::TAG_TNT)) {
    // Written directly, so no entry action runs; the sound and the animation are handled here.
    _state = State::Dead;
    RunLoop(false);
    SetBodyColliderOn(false);
    if (WallJump* w = _wallCheck.get()) w->gameObject()->SetActive(false);
    // Blows the runner away from the charge: at x = 3 with the charge at 5 the force is (-720,
    // 720). Equal positions count as right.
    const bool rightOfCharge = transform()->position().x >= go->transform()->position().x;
    AddForce({rightOfCharge ? kBlastForce : -kBlastForce, kBlastForce});
    SetAnimationName("Fall Die");
    StartCoroutine(IESpawn(2.0f));
  }
}

// Kept for the "level_failed" event, which names the platform the runner left last.
void StickmanCtrl::OnCollisionExit2D(const Collision2D& collision) { _oldPlatform = collision.gameObject; }

// ---------------------------------------------------------------- death and respawn

void StickmanCtrl::OnDead() {
  // Set directly because the entry of Finish would play a win and end the level. Finish also makes
  // SetMyState refuse changes, which holds the runner until OnReset.
  _state = State::Finish;
  RunLoop(false);
  // On a pendulum only the shove is rearmed; OnReset lets go of the handle later.
  if (_isPendulum) _hasTap = false;
  else _maxAxis = 0;
  SetVelocity({0, 0});
  if (WallJump* w = _wallCheck.get()) w->gameObject()->SetActive(false);
  PlayOnce("Lose");
  StartCoroutine(IESpawn(2.0f));
}

Routine StickmanCtrl::IESpawn(float timeDelay) {
  ServiceCalls::SetCancelPause(true);
  co_await WaitForSeconds(timeDelay);
  Transition::PlayFishEye(1.0f, 0.08f, 10.0f, 3.0f);
  OnReset();
  // Pausing stays blocked while the runner grows back, which takes 0.5 s. A death with a 2 s delay
  // blocks it for 3 s in all.
  co_await WaitForSeconds(1.0f);
  ServiceCalls::SetCancelPause(false);
}
