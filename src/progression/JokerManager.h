#pragma once
// JokerManager: the five jokers the player takes during a level (hammer,
// shower, toothbrush, mixer and glove on screen; Hammer, Vertical,
// Horizontal, Shuffle and Slide in code). It keeps their stocks in the user
// record ("joker/uhc", "uvrc", "uhrc", "ushufflec", "usc"), opens them on the
// game scene's joker bar level by level, arms a joker on the board when its
// button is pressed (behind a dark overlay that leaves the board in view),
// offers three for coins when the stock is empty, takes one from the stock
// after each use except on the joker's lesson level, and drives the bar
// through the five joker lessons.
//
// One of the managers that serve both scenes: switched on once the user
// record is read, alive for the whole run. The bar it drives sits on the
// game canvas, which is kept for the run as well.
//
// Stocks change in memory only when their write succeeds. All writes of one
// stock go through one queue, each computed from the confirmed stock at the
// moment it is sent, so a use that overlaps a grant or a lesson's top-up
// counts against the value actually stored.

#include "backend/UserFieldQueue.h"
#include "events/JokerManagerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "shared/Enums.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace Ostrel::Platform {
class Button;
class Image;
class Label;
class Sprite;
} // namespace Ostrel::Platform

namespace Ostrel::Joker {

class JokerManager : public Platform::Component, public JokerManagerEvents {
public:
    template <class T>
    using Ref = Platform::Ref<T>;
    using JokerType = Enums::JokerType;
    using TutorialType = Enums::TutorialType;

    // ---- Stocks ---------------------------------------------------------------
    // Confirmed stocks: what the store holds (0 until loaded).
    int hammerCount = 0;
    int verticalCount = 0;
    int horizontalCount = 0;
    int shuffleCount = 0;
    int slideCount = 0;

    // ---- The joker bar (set in the scene) -----------------------------------------
    // Child 1 of each button is its icon.
    Ref<Platform::Button> hammerButton, verticalButton, horizontalButton, shuffleButton, slideButton;
    // Stock labels, inside the count badges.
    Ref<Platform::Label> hammerText, verticalText, horizontalText, shuffleText, slideText;
    // The jokers' pictures for the buy offer.
    std::shared_ptr<Platform::Sprite> hammerSprite, verticalSprite, horizontalSprite, shuffleSprite, slidesprite;
    // Lock marks over locked jokers.
    Ref<Platform::GameObject> hammerlockSprite, verticallockSprite, horizontallockSprite, shufflelockSprite,
        slidelockSprite;
    // Plus marks, shown at stock 0.
    Ref<Platform::GameObject> hammerPlusButton, verticalPlusButton, horizontalPlusButton, shufflePlusButton,
        slidePlusButton;
    // Count badges behind the stock labels.
    Ref<Platform::Image> hammerRedCircleIMG, verticalRedCircleIMG, horizontalRedCircleIMG, shuffleRedCircleIMG,
        slideRedCircleIMG;
    // The highlight of the button a lesson is about.
    Ref<Platform::GameObject> hammerShadowMask, verticalShadowMask, horizontalShadowMask, shuffleShadowMask,
        slideShadowMask;
    // "Free" labels, shown during a joker's lesson.
    Ref<Platform::GameObject> hammerFreeText, verticalFreeText, horizontalFreeText, shuffleFreeText,
        slideFreeText;

    // ---- The overlay (set in the scene) ---------------------------------------------
    // The dark overlay behind an armed joker; its image is faded in and out.
    Ref<Platform::GameObject> selectedPanel;
    // One panel per joker on the overlay; the mixer's asks for confirmation.
    Ref<Platform::GameObject> darkHammerPanel, darkVerticalPanel, darkHorizontalPanel, darkShufflePanel,
        darkSlidePanel;
    // The cancel button of the mixer's panel.
    Ref<Platform::Button> ShuffleClosedButton;

    // The joker last pressed; Null after a cancel.
    JokerType joker = JokerType::Null;

    // The overlay's alpha when open, and its fade in seconds.
    static constexpr float kDarkAlpha = 0.863f;
    static constexpr float kDarkFadeSeconds = 0.1f;
    // A missing stock and a lesson's stock are written after this (seconds).
    static constexpr float kDefaultWriteDelay = 1.0f;
    static constexpr int kDefaultStock = 3;

    // What never changes about a joker: its key, kind, lesson and offer.
    struct JokerInfo {
        JokerType type;
        const char* field;        // in the group "joker"
        Enums::Items items;
        int lessonLevel;          // 1-based level number
        TutorialType lesson;
        const char* titleKey;     // the offer's title and description
        const char* infoKey;
        int price;                // coins for three
    };
    static constexpr const char* kGroup = "joker";
    // Hammer to Slide, in JokerType order.
    static const std::array<JokerInfo, 5>& Jokers();
    // Nothing for Null and numbers outside the five.
    static const JokerInfo* Info(JokerType type);
    static const JokerInfo* InfoOf(Enums::Items items);
    // The confirmed stock of a joker (0 for Null).
    int Stock(JokerType type) const;

    // ---- Buttons (bound in the scene) --------------------------------------------------
    // index: the JokerType number of the button.
    void SeletJoker(int index);
    // Confirm on the mixer's panel: the board shuffles at once.
    void SelectShuffleJoker();
    // Cancel on the mixer's panel.
    void ClosedDarkJokerPanel();

    // ---- Choosing and the overlay ---------------------------------------------------------
    void CheckJoker();
    void OpenDarkJokerPanel();
    // Closes the overlay (the board refused, a use, confirm, cancel).
    void SetDarkPanel();
    // The offer of three for coins.
    void SetMoreJokerPanel(JokerType type);

    // ---- Stock ------------------------------------------------------------------------------
    // The board used a joker: one less, except on its lesson level.
    void CheckJokerCount(JokerType type);
    // The grant hub: the five joker kinds; others are ignored.
    void UpdateItemQuantity(Enums::Items items, int value);
    // The once-only grant of the five joker kinds.
    void GrantItemOnce(Enums::Items items, int value, std::string grantId, std::function<void(bool)> done);
    // Stock 0 shows the plus mark; any other shows the label and badge.
    static void SetJokerPlusButton(int jokerCount, Platform::GameObject* plusButton, Platform::Label* text,
                                   Platform::Image* redCircle);

    // ---- The bar by level and the lessons ---------------------------------------------------
    // A level is launched (0-based index).
    void SetJokerSprite(int lvlIndex);
    void SetJokerTutorial(TutorialType type);
    void SetJokerTutorialNextStep(TutorialType type);

    // ---- Loading ------------------------------------------------------------------------------
    // A missing stock is written as 3 a second later (WriteDefault).
    void HandleJokerDataLoaded(const Platform::FieldMap& userData);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // One joker's stock and scene parts, by reference into the fields.
    struct Parts {
        int& count;
        Ref<Platform::Button>& button;
        Ref<Platform::Label>& text;
        std::shared_ptr<Platform::Sprite>& sprite;
        Ref<Platform::GameObject>& lockSprite;
        Ref<Platform::GameObject>& plusButton;
        Ref<Platform::Image>& redCircle;
        Ref<Platform::GameObject>& shadowMask;
        Ref<Platform::GameObject>& freeText;
        Ref<Platform::GameObject>& darkPanel;
        Backend::UserFieldQueue& queue;
    };
    Parts PartsOf(JokerType type);

    // The label and the stock display follow the confirmed stock.
    void ShowStock(JokerType type);
    void SetOpen(JokerType type, bool open);
    // The lesson marks of every joker taken away (badge and label back,
    // free label, highlight hidden).
    void ClearLessonMarks();
    // Writes a change of the stock under the data-load overlay; `compute`
    // gives the value from the confirmed stock, or nothing to skip.
    // Once per grant id when one is given; `done` hears the outcome.
    void ChangeStock(JokerType type, Backend::UserFieldQueue::Compute compute, std::string grantId = {},
                     std::function<void(bool)> done = {});
    // Waits, then writes `count` (a lesson: at least `count`), adopted on success.
    Platform::Routine WriteDefault(JokerType type, int count, bool atLeast);
    void FadeSelectedPanel(float alpha, bool hideWhenDone);
    void OnResetValue(const std::string& groupName, const std::string& fieldName,
                      const Platform::FieldValue& value);

    // Which jokers the bar offers on this level (all, until a level is launched).
    std::array<bool, 5> open_{true, true, true, true, true};

    Backend::UserFieldQueue hammerQueue_{*this, kGroup, "uhc", [this] { return hammerCount; }};
    Backend::UserFieldQueue verticalQueue_{*this, kGroup, "uvrc", [this] { return verticalCount; }};
    Backend::UserFieldQueue horizontalQueue_{*this, kGroup, "uhrc", [this] { return horizontalCount; }};
    Backend::UserFieldQueue shuffleQueue_{*this, kGroup, "ushufflec", [this] { return shuffleCount; }};
    Backend::UserFieldQueue slideQueue_{*this, kGroup, "usc", [this] { return slideCount; }};
};

} // namespace Ostrel::Joker
