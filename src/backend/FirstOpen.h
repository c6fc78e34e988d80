#pragma once
// FirstOpen: the first-run gate of the start scene. Once a user is signed in,
// it loads "MainMenu" at once when the privacy policy was accepted before
// (the preference "gameCount" is not 0), otherwise it shows the privacy-policy
// panel and loads the menu when the player accepts.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class FirstOpen : public Ostrel::Platform::Component {
public:
    // ---- Fields -------------------------------------------------------------
    // The preference "gameCount" as read here.
    int _gameCount = 0;
    // The privacy-policy panel with its accept button; set in the scene.
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> privacyPolicyPanel;

    // ---- Operations ---------------------------------------------------------
    // Called by FireBaseInit once a user is signed in. A missing preference is
    // stored as 0 (and saved) so the next launch shows the panel again.
    void InitializeGame();
    // The panel's accept button.
    void AgreePrivacyPolicy();
};
