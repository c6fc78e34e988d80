#pragma once
// BoosterManager: the three pre-level boosters (big bomb, bomb, rocket). The
// player keeps a stock of each in the user record ("booster/ubbc", "ubc",
// "urc"), chooses boosters on one of two bars of three buttons (the menu bar
// on the pre-level panel, the game bar on the fail panel), and when the level
// starts a basket flies in and drops each chosen booster on a random plain
// cell of the board as a special piece. A stock of 0 turns the button into
// an offer to buy three; an abandoned choice is refunded; the boosters stay
// locked for the first six levels; while an unlimited time runs (the shop's
// timed items) that booster is chosen free and its buttons show the time.
//
// A choice takes the stock down in memory at once; the store hears of it
// only when the booster is placed (or of its return at a refund). Every
// write of a stock goes through that stock's queue, each computed from the
// stock in memory when it is sent.
//
// One of the managers that serve both scenes; hears its events only while
// enabled.

#include "backend/UserFieldQueue.h"
#include "events/BoosterManagerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Rng.h"
#include "platform/core/Routine.h"
#include "shared/Enums.h"
#include "shared/Grid.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Dot;

namespace Ostrel::Platform {
class Button;
class Image;
class Label;
class Sprite;
} // namespace Ostrel::Platform

namespace Ostrel::Booster {

class BoosterManager : public Platform::Component, public BoosterManagerEvents {
public:
    // ---- Piece templates (set in the scene) -------------------------------------
    Platform::Ref<Platform::GameObject> bigBomb;
    Platform::Ref<Platform::GameObject> bomb;
    Platform::Ref<Platform::GameObject> HorRocket;
    Platform::Ref<Platform::GameObject> VerRocket;

    // ---- Stocks (a chosen booster is already taken off) ---------------------------
    int bigBombBoosterCount = 0;
    int bombBoosterCount = 0;
    int rocketBoosterCount = 0;

    // ---- The two bars (set in the scene) ------------------------------------------
    // Each button has its icon as child 1 and its count badge as child 2.
    Platform::Ref<Platform::Button> bigBombButton, bombButton, rocketButton;
    Platform::Ref<Platform::Button> gameBigBombButton, gameBombButton, gameRocketButton;
    Platform::Ref<Platform::Image> bigBombBG, bombBG, rocketBG;
    Platform::Ref<Platform::Image> gameBigBombBG, gameBombBG, gameRocketBG;
    // The stock, or the time left of a timed booster.
    Platform::Ref<Platform::Label> bigBombText, bombText, rocketText;
    Platform::Ref<Platform::Label> gameBigBombText, gameBombText, gameRocketText;
    // Shown while the booster is chosen.
    Platform::Ref<Platform::GameObject> bigBombTick, bombTick, rocketTick;
    Platform::Ref<Platform::GameObject> gameBigBombTick, gameBombTick, gameRocketTick;
    // Shown at stock 0, inside the count badge.
    Platform::Ref<Platform::GameObject> bigBombPlusButton, bombPlusButton, rocketPlusButton;
    Platform::Ref<Platform::GameObject> gameBigBombPlusButton, gameBombPlusButton, gameRocketPlusButton;

    // ---- Pictures (set in the scene) ------------------------------------------------
    std::shared_ptr<Platform::Sprite> bigBombSprite, bombSprite, rocketSprite;
    // Plain and chosen backgrounds, and the lock icon.
    std::shared_ptr<Platform::Sprite> defSprite, greenSprite, lockSprite;

    // ---- Choice and placement ----------------------------------------------------------
    // Chosen for the next level, in choosing order, at most one of each.
    std::vector<Enums::BoosterType> boosterTypes;
    // The basket that carries the boosters in; its child 2 holds the flying
    // pictures: child 0 the bomb, 1 the rocket, 2 the big bomb.
    Platform::Ref<Platform::GameObject> boosterBasket;
    // Overshoot of the basket's ease in and ease out.
    float elasticOverShot = 1.70158f;
    float backOverShot = 1.70158f;
    // Seeded from the process seed without drawing from the shared stream,
    // so adding the manager leaves every other generator's seed as it was.
    Platform::Rng rnd{Platform::Random::ProcessSeed() ^ 0xB0057E25ull};
    // 1 while that booster is chosen out of the stock (a free timed one
    // leaves it 0).
    int bigBombCount = 0;
    int bombCount = 0;
    int rocketCount = 0;

    // ---- Buttons of both bars --------------------------------------------------------
    // The scene's wiring of one booster's button on the menu bar or the game bar.
    void AssignButton(Enums::BoosterType type, bool gameBar, Platform::Button* button, Platform::Image* background,
                      Platform::Label* text, Platform::GameObject* tick, Platform::GameObject* plus);
    void SelectBigBombBooster();
    void SelectBombBooster();
    void SelectRocketBooster();

    // ---- Stock ------------------------------------------------------------------------
    void HandleBoosterDataLoaded(const Platform::FieldMap& userData);
    // The grant hub: the three booster kinds.
    void UpdateItemQuantity(Enums::Items items, int value);
    // The once-only grant of the three booster kinds.
    void GrantItemOnce(Enums::Items items, int value, std::string grantId, std::function<void(bool)> done);
    // After a placement: the stock as it stands (lowered at the choice).
    void SaveBoosterData(Enums::BoosterType type);
    // Leaving the pre-level panel or the level: chosen boosters go back.
    void ResetCountData();
    // A missing stock is written with `count` one second after the load.
    Platform::Routine CallDBBigbomb(int count);
    Platform::Routine CallDBBomb(int count);
    Platform::Routine CallDBRocket(int count);

    // ---- Bars -----------------------------------------------------------------------
    // Locks the bars for level indices up to 5, unlocks them from 6.
    void BoosterActiveted(int index);
    void ActivetedButton();
    void SetPlusButton(int count, Platform::GameObject* plus, Platform::GameObject* gamePlus,
                       Platform::Label* text, Platform::Label* gameText);
    void HandleBoosterPlusButton();
    void SelectBombAnimation(Platform::Image* background, const std::shared_ptr<Platform::Sprite>& sprite);

    // ---- Timed boosters ------------------------------------------------------------
    void BoosterTimer(Enums::BoosterType type, std::string time);
    void CheckBoosterTimer(int bigBombTimer, int bombTimer, int rocketTimer);

    // ---- Placement ----------------------------------------------------------------------
    // The board's level start: the basket brings the chosen boosters in.
    void SetBoardBooster(ObjectGrid& objects, KindGrid& space, ObjectList& current, int w, int h);
    void BoosterAddedBoardAnim(Platform::GameObject* newPiece, Platform::GameObject* picture, float delay,
                               Platform::GameObject* oldPiece, Platform::GameObject* basket);
    // The boosters of this level's start record: the level's choice, before
    // and after its placement.
    std::vector<Enums::BoosterType> GetBoosterType() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Everything one booster's buttons and stock are made of.
    struct Slot {
        Enums::BoosterType type;
        int& stock;
        int& flag;
        Platform::Ref<Platform::Button>& button;
        Platform::Ref<Platform::Button>& gameButton;
        Platform::Ref<Platform::Image>& background;
        Platform::Ref<Platform::Image>& gameBackground;
        Platform::Ref<Platform::Label>& text;
        Platform::Ref<Platform::Label>& gameText;
        Platform::Ref<Platform::GameObject>& tick;
        Platform::Ref<Platform::GameObject>& gameTick;
        Platform::Ref<Platform::GameObject>& plus;
        Platform::Ref<Platform::GameObject>& gamePlus;
        std::shared_ptr<Platform::Sprite>& sprite;
        Backend::UserFieldQueue& queue;
        bool& refunding;
        const char* name; // in the log texts
    };
    Slot SlotOf(Enums::BoosterType type);
    // A granted stock; once per id when one is given.
    void Grant(Enums::Items items, int value, std::string grantId, std::function<void(bool)> done);
    void Select(Enums::BoosterType type);
    void ShowStock(const Slot& slot);
    void ShowPlus(const Slot& slot);
    void ShowChosen(const Slot& slot, bool chosen);
    void ShowBadges(const Slot& slot, bool shown);
    void SetInteractable(const Slot& slot, bool interactable);
    void Release(const Slot& slot);
    void Forget(Enums::BoosterType type);
    bool IsChosen(Enums::BoosterType type) const;
    void Refund(Enums::BoosterType type);
    Platform::Routine CallDB(Enums::BoosterType type, int count);
    void OnResetValue(const std::string& groupName, const std::string& fieldName, const Platform::FieldValue& value);

    Backend::UserFieldQueue bigBombQueue_{*this, "booster", "ubbc", [this] { return bigBombBoosterCount; }};
    Backend::UserFieldQueue bombQueue_{*this, "booster", "ubc", [this] { return bombBoosterCount; }};
    Backend::UserFieldQueue rocketQueue_{*this, "booster", "urc", [this] { return rocketBoosterCount; }};
    bool bigBombRefunding_ = false;
    bool bombRefunding_ = false;
    bool rocketRefunding_ = false;
    // The boosters handed to the last placement, valid while the scene it
    // happened in lives (its marker object goes with that scene).
    std::vector<Enums::BoosterType> placedTypes_;
    Platform::Ref<Platform::GameObject> placedMark_;
};

} // namespace Ostrel::Booster
