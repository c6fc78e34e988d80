#pragma once
// ButtonController: the main menu's tab bar. The selected tab's icon rises
// and grows with a punch, its label shows and the highlight slides under it;
// the others sink back small without labels. It also locks a set of buttons
// for a while after each click (so a double press starts nothing twice) and
// scales the images bound to its press and release.
//
// Each tab carries its label as child 0 and its icon as child 1.

#include "events/ButtonControllerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

#include <vector>

namespace Ostrel::Platform {
class Button;
class Image;
class RectTransform;
} // namespace Ostrel::Platform

namespace Ostrel::UserInterface {

class ButtonController : public Platform::Component, public ButtonControllerEvents {
public:
    // ---- Set in the scene: the tab bar ("MainButtons") -------------------------------------
    std::vector<Platform::Ref<Platform::Button>> mainButtons;
    Platform::Ref<Platform::Button> shopButton, leaderButton, middleButton, teamButton, settingsButton;
    Platform::Ref<Platform::RectTransform> slide; // the highlight under the selected tab
    float duration = 0.3f;                        // seconds of the tab moves
    float punchDuration = 0.5f;
    Platform::Vector3 punchAmount{0.2f, 0.2f, 0.0f};

    // ---- Set in the scene: buttons that lock themselves after a click ------------------------
    std::vector<Platform::Ref<Platform::Button>> buttons;
    float delay = 0.0f; // seconds locked

    // ---- Set in the scene: press scaling ("ClickedButtons") -----------------------------------
    float clickedScaleDownScale = 1.2f;
    float clickedNormalScale = 1.0f;
    float clickedDuration = 0.15f;

    // The tab `clicked` selected; the button sound only with isSound.
    void MainButtoncsOnClick(Platform::Button* clicked, bool isSound);
    void OnPointerDown(Platform::Image* image);
    void OnPointerUp(Platform::Image* image);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // Where a tab's icon rests, selected or not.
    Platform::Vector3 SelectedPlace(const Platform::Button* tab) const;
    Platform::Vector3 RestingPlace(const Platform::Button* tab) const;
};

} // namespace Ostrel::UserInterface
