#pragma once
// FireBaseInit: the start scene's sign-in. It checks the cloud backend's
// dependencies, signs the player in anonymously when nobody is signed in, and
// hands over to FirstOpen. It keeps itself across scene loads so that `auth`
// stays reachable for the whole run (DataBaseManager and the Apple link read
// the signed-in player through it).
//
// A dead end (dependencies unavailable, the sign-in cancelled or failed) is
// logged and shows the server panel; start-up goes no further this run.

#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudBackend.h"
#include "platform/cloud/CloudUser.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

class FirstOpen;

class FireBaseInit : public Ostrel::Platform::Component {
public:
    // ---- Fields -------------------------------------------------------------
    // The backend's default authentication; set once the dependency check
    // succeeds. Its current user is the signed-in player.
    Ostrel::Platform::CloudAuth* auth = nullptr;
    // Set in the scene.
    Ostrel::Platform::Ref<FirstOpen> firstOpen;
    // The start scene's server panel, shown at a dead end; set in the scene.
    // (Once a game manager exists its error panel service is used as well.)
    Ostrel::Platform::Ref<Ostrel::Platform::GameObject> serverPanel;
    // True once the start-up ran on this component (a value preset in the
    // scene is honoured: such a component does nothing).
    bool _isStart = false;

    // ---- Operations ---------------------------------------------------------
    // Signs out the current user when that user is anonymous (a scene button).
    void SignOutAnonymously();

protected:
    void Awake() override;

private:
    void OnDependencies(const Ostrel::Platform::Task<Ostrel::Platform::DependencyStatus>& task);
    void OnSignedIn(const Ostrel::Platform::Task<Ostrel::Platform::CloudUser>& task);
    void HandOver();
    void ShowDeadEnd();
};
