/*
 * Drives the tab bar, the self-locking buttons and the press scaling. Tab clicks and the
 * OnMainButtons event both end in MainButtoncsOnClick, which restyles the whole bar in one pass,
 * so no record of the previous tab is kept. The locking buttons and the pointer handlers work
 * independently of that selection.
 */
#include "ui/ButtonController.h"

#include "events/HapticManagerEvents.h"
#include "events/SoundManagerEvents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"

namespace Ostrel::UserInterface {
using namespace Platform;

namespace {
constexpr float kIconGrow = 0.2f; // seconds of the selected icon's growth

// Null for a missing tab or one with too few children: index 1 needs at least two. Callers test
// the result, so a tab without label or icon still works.
Transform* Part(const Button* tab, int index) {
    if (!tab || tab->transform()->childCount() <= index) return nullptr;
    return tab->transform()->GetChild(index);
}

void Feedback() {
    Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::Soft);
    Sound::SoundManagerEvents::OnButtonSFX.raise();
}
} // namespace

void ButtonController::OnEnable() { OnMainButtons.attach(this, &ButtonController::MainButtoncsOnClick); }

void ButtonController::OnDisable() { OnMainButtons.detach(this, &ButtonController::MainButtoncsOnClick); }

void ButtonController::Start() {
    for (const Ref<Button>& tab : mainButtons) {
        if (!tab) continue;
        Ref<Button> self(tab.get());
        tab->onClick.AddListener([this, self] { MainButtoncsOnClick(self.get(), true); });
    }
    for (const Ref<Button>& button : buttons) {
        if (!button) continue;
        Ref<Button> self(button.get());
        // The Ref is checked again after the delay because the button may have been destroyed
        // while locked.
        button->onClick.AddListener([this, self] {
            if (!self) return;
            self->setInteractable(false);
            Invoke("", delay, [self] {
                if (self) self->setInteractable(true);
            });
        });
    }
}

// Offsets are relative to the icon's anchor. They must be read together with RestingPlace, as the
// icon travels between the two: the middle one rises from 91 to 300.
Vector3 ButtonController::SelectedPlace(const Button* tab) const {
    const float x = tab == settingsButton.get() ? -70.0f : (tab == shopButton.get() ? 70.0f : 0.0f);
    const float y = tab == middleButton.get() ? 300.0f : 240.0f;
    return {x, y, 0.0f};
}

Vector3 ButtonController::RestingPlace(const Button* tab) const {
    float x = 0.0f;
    if (tab == settingsButton.get()) x = -19.0f;
    if (tab == teamButton.get()) x = -24.0f;
    if (tab == leaderButton.get()) x = 16.5f;
    if (tab == shopButton.get()) x = 25.6f;
    float y = 83.0f;
    if (tab == settingsButton.get()) y = 69.3f;
    if (tab == middleButton.get()) y = 91.0f;
    return {x, y, 0.0f};
}

// Empty entries are skipped, so a null clicked, or one outside mainButtons, matches nothing and
// sends every tab to rest.
void ButtonController::MainButtoncsOnClick(Button* clicked, bool isSound) {
    for (const Ref<Button>& tab : mainButtons) {
        if (!tab) continue;
        Transform* label = Part(tab.get(), 0);
        RectTransform* icon = RectTransform::Of(Part(tab.get(), 1) ? Part(tab.get(), 1)->gameObject() : nullptr);
        if (tab.get() == clicked) {
            Haptic::HapticManagerEvents::OnHaptic.raise(Enums::HapticTypes::Soft);
            if (slide) {
                const RectTransform* tabRect = tab->GetComponent<RectTransform>();
                if (tabRect) UiTween::AnchorPosX(slide.get(), tabRect->anchoredPosition().x, duration);
            }
            if (label) label->gameObject()->SetActive(true);
            if (icon) {
                const Vector3 place = SelectedPlace(tab.get());
                UiTween::AnchorPos(icon, {place.x, place.y}, duration);
                const float size = tab == middleButton ? 0.95f : 0.7f;
                Transform* iconTransform = icon->transform();
                // Copied so that the callback does not need this controller when the growth ends.
                const Vector3 punch = punchAmount;
                const float punchTime = punchDuration;
                // The punch waits for the growth, as both change the scale. With the default times
                // it starts at 0.2 seconds, while the icon is still moving until 0.3. The z scale
                // is kept.
                Tween::Scale(iconTransform, Vector3{size, size, iconTransform->localScale().z}, kIconGrow)
                    .OnComplete([iconTransform, punch, punchTime] {
                        Tween::PunchScale(iconTransform, punch, punchTime, {10, 1.0f});
                    });
            }
            if (isSound) Sound::SoundManagerEvents::OnButtonSFX.raise();
            continue;
        }
        if (label) label->gameObject()->SetActive(false);
        if (icon) {
            const Vector3 place = RestingPlace(tab.get());
            UiTween::AnchorPos(icon, {place.x, place.y}, duration);
            Transform* iconTransform = icon->transform();
            Tween::Scale(iconTransform, Vector3{0.5f, 0.5f, iconTransform->localScale().z}, duration);
        }
    }
}

// The default scale is 1.2, so despite the field's name a press enlarges the image.
void ButtonController::OnPointerDown(Image* image) {
    if (image) Tween::Scale(image->transform(), clickedScaleDownScale, clickedDuration);
}

void ButtonController::OnPointerUp(Image* image) {
    if (!image) return;
    // Haptic and sound follow once the image is back at its normal scale, 0.15 seconds after
    // release by default.
    Tween::Scale(image->transform(), clickedNormalScale, clickedDuration).OnComplete(Feedback);
}

} // namespace Ostrel::UserInterface
