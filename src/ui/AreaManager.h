#pragma once
// AreaManager: the area the main menu shows behind its page, renovated with
// stars. It reads and writes the player's place ("general/ap": the area
// number, '-', one flag per item), puts the current area's picture and build
// buttons up, offers at most three buildable items at a time, pays a build's
// stars together with its record, plays the star flight and the reveal,
// keeps the badge of the area button current, slides the menu frame away
// while the view is open, and leads on to the next area once the chest of a
// finished one was claimed.

#include "events/AreaManagerEvents.h"
#include "platform/cloud/FieldValue.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/AreaSO.h"

#include <memory>
#include <string>
#include <vector>

namespace Ostrel::Platform {
class Button;
class GameObject;
class Image;
class Label;
class RectTransform;
class Sprite;
class SpriteRenderer;
class Transform;
} // namespace Ostrel::Platform

class AreaAnimation;
class AreaStarButton;

class AreaManager : public Ostrel::Platform::Component, public AreaManagerEvents {
public:
    // ---- Set in the scene -------------------------------------------------------------
    AreaSO areaSO;
    Ostrel::Platform::Ref<Ostrel::Platform::Transform> areaHolder;
    // Per area, in area order: the picture (child i: decoration item i) and
    // the build-button panel (child i: the button of item i).
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::GameObject>> areas;
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::GameObject>> areaStars;
    Ostrel::Platform::Ref<Ostrel::Platform::RectTransform> notificationIcon;
    // Menu frame elements that slide off screen while the view is open.
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::RectTransform>> topRect, bottomRect, leftRect, rightRect;
    Ostrel::Platform::Ref<Ostrel::Platform::RectTransform> areaStarHolder;
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> areaMask, mask;
    Ostrel::Platform::Ref<Ostrel::Platform::Button> openButton, closedButton, nextChapterButton;
    Ostrel::Platform::Ref<Ostrel::Platform::RectTransform> starBase;
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> itemPrefab; // the flying star
    Ostrel::Platform::Ref<Ostrel::Platform::Label> nextChapterText, doneText, areaText;
    std::vector<std::shared_ptr<Ostrel::Platform::Sprite>> gameSceneBGSprites;
    // Drawn in the world behind the board (canvases draw above the world).
    Ostrel::Platform::Ref<Ostrel::Platform::SpriteRenderer> gameSceneBG;
    Ostrel::Platform::Ref<Ostrel::Platform::Image> openButtonBG;
    Ostrel::Platform::Color endColor{1, 0.84f, 0.3f, 1};

    // ---- State ----------------------------------------------------------------------
    std::string areaProgress;
    int areaNo = 0;
    std::string progress; // the flags
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> _instantiatedArea, _instantiatedAreaStar;
    Ostrel::Platform::Tween delayedCall1;
    bool isclickableArea = true;

    static constexpr const char* kDefaultProgress = "00-1000000000";
    // Reference units the frame elements slide by: far enough to leave the screen.
    static constexpr float kFrameDistance = 2500.0f;
    static constexpr float kFrameSeconds = 0.25f;
    static constexpr int kOffered = 3; // unbuilt items offered at a time

    // ---- Loading and parsing ------------------------------------------------------------
    void HandleUserDataLoaded(const Ostrel::Platform::FieldMap& userData);
    void ParseAreaProgress(bool isNewArea);
    void ActivateAreaProgress();

    // ---- Offers and the badge -------------------------------------------------------------
    bool IsOfferable(int index) const;
    void UpdateStarProgress();
    void CheckNotification();
    int Cost(int index) const; // -1 when the cost text has no digit there

    // ---- Building ---------------------------------------------------------------------
    void UpdateProgress(int index);
    void SaveData();
    // Whether a build's write is still out.
    bool BuildWritePending() const { return buildWrites_ > 0; }

    // ---- View and chapters -------------------------------------------------------------
    void SetArea(bool isEnableded);
    void ClosedArea();
    void NextArea();
    Ostrel::Platform::Routine OpenNextChapterButton();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ostrel::Platform::Routine StarFlight(int index, int need);
    Ostrel::Platform::Routine Reveal(int index);
    Ostrel::Platform::Routine CompletionCheck();
    Ostrel::Platform::Routine ChestAgain();
    void SetItemsVisibility();
    void WriteCostLabels();
    void SetGameSceneBackground();
    void OnBuildWritten(int index, std::string text, bool ok);
    AreaStarButton* ButtonOf(int index) const;
    Ostrel::Platform::Transform* ItemOf(int index) const;
    // `forView`: the next-chapter step, which opens the view even for the
    // finished last area (the open button shows its coming-soon panel).
    void SetArea(bool isEnableded, bool forView);
    bool IsComplete() const;
    bool IsLastArea() const;
    static void SetPressable(Ostrel::Platform::Button* button, bool on);
    void MoveFrame(float d);

    int buildWrites_ = 0;
};
