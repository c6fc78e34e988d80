/*
 * Builds two settings screens out of SceneWidgets parts: a full page of rows and a fly-out of
 * small buttons. Presses on the sound, music and restart buttons go to the settings manager, while
 * the clear-data and quit buttons go through the UI manager. Each on/off pair occupies one spot
 * with the off half hidden, and a press only calls the manager; nothing here swaps the halves
 * afterwards. To make that possible the builders end by wiring the finished widgets into the
 * manager's fields. The captured manager pointers are raw, so both managers must outlive the
 * buttons.
 */
#include "scenes/SettingsPage.h"

#include "backend/UserManager.h"
#include "foundation/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Toggle.h"
#include "scenes/SceneWidgets.h"
#include "ui/SettingsManager.h"
#include "ui/SwitchToggle.h"
#include "ui/UIManager.h"

namespace Ostrel::Scenes {
using namespace Platform;
using Settings::SettingsManager;
using Settings::SwitchToggle;
using UserInterface::UIManager;
using W = SceneWidgets;

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr float kRowWidth = 900.0f;
constexpr float kRowHeight = 170.0f;
// Offsets run from the band's middle, so a 150-wide switch button here spans 225 to 375, inside
// the band's right edge at 450.
constexpr float kControlX = 300.0f;
constexpr float kSwitchTravel = 52.0f; // the handle's distance from the middle

// A row of the page: a light band with its caption on the left.
Transform* Row(const std::string& name, Transform* parent, float y, const std::string& entry) {
    Image* band = W::Panel(name, parent, {0, y}, {kRowWidth, kRowHeight}, Color(1, 1, 1, 0.9f));
    // The caption box is 520 wide around -170, so its left edge is at -430, 20 in from the band's
    // edge at -450.
    Label* caption = W::Text("Caption", band->transform(), "UI", entry, {-170, 0}, {520, 100}, 52, true);
    caption->setColor(W::TextColor());
    caption->setAlignment(TextAnchor::MiddleLeft);
    return band->transform();
}

// The on and off halves of a switch, one over the other; pressing the one
// shown asks for the other state.
std::pair<Button*, Button*> Pair(Transform* parent, Vector2 at, const std::string& onArt, const std::string& offArt,
                                 std::function<void()> turnOff, std::function<void()> turnOn) {
    // The handlers cross over: the button showing "on" carries turnOff, because pressing it leaves
    // that state. Callers must keep the argument order, turnOff before turnOn.
    Button* on = W::ArtButton("On", parent, "button_green", "", at, {150, 150}, std::move(turnOff));
    W::Picture(onArt, on->transform(), {0, 4}, {100, 100});
    Button* off = W::ArtButton("Off", parent, "button_red", "", at, {150, 150}, std::move(turnOn));
    W::Picture(offArt, off->transform(), {0, 4}, {100, 100});
    // Both halves share one position and size, so one must be inactive. The pair therefore starts
    // out showing "on", whatever the stored setting is.
    off->gameObject()->SetActive(false);
    return {on, off};
}

// A sliding switch on a toggle; shows the state it is told, and takes no
// presses of its own.
std::pair<Toggle*, SwitchToggle*> Switch(Transform* parent, Vector2 at) {
    Image* back = W::Sliced("NotificationToggle", parent, "bar_top", at, {200, 96});
    back->setColor(Color::FromBytes(170, 176, 196));
    GameObject* object = back->gameObject();
    object->SetActive(false); // the switch records its parts when it wakes
    // With the handle 84 wide and its centre at -52, its left edge is at -94, which leaves 6
    // inside the 200-wide bar.
    Image* handle = W::Picture("icon_check", back->transform(), {-kSwitchTravel, 0}, {84, 84});
    handle->setColor(Color::FromBytes(235, 238, 245));
    auto* toggle = object->AddComponent<Toggle>();
    toggle->setInteractable(false);
    auto* look = object->AddComponent<SwitchToggle>();
    look->uiHandleRectTransform = handle->rectTransform();
    look->backgroundImage = back;
    look->handleImage = handle;
    look->backgroundActiveColor = Color::FromBytes(86, 190, 92);
    look->handleActiveColor = Color::white();
    // Activation has to stay after the handle, images and active colours are assigned; waking the
    // switch earlier would have it record empty parts.
    object->SetActive(true);
    return {toggle, look};
}

// Returns the button it was given, so a call can wrap the button's construction and still yield
// the pointer for wiring.
Button* Caption(Button* button, const std::string& entry) {
    Label* text = W::Text("Text", button->transform(), "UI", entry, {0, 4}, {360, 90}, 40, true);
    text->setColor(Color::white());
    return button;
}
} // namespace

// The page must not be null, as it is used at once. The clear-data panel, ui and settings may each
// be null; what depends on them is then skipped or does nothing when pressed.
Platform::GameObject* SettingsPage::BuildPage(RectTransform* page, RectTransform* clearDataPanel, UIManager* ui,
                             SettingsManager* settings) {
    Transform* root = page->transform();
    RectTransform* column = W::Anchored("Column", root, kCentre, {0, 60}, {kRowWidth, 1400});
    Transform* body = column->transform();
    Image* header = W::Sliced("TitleBar", body, "panel_header", {0, 560}, {720, 150});
    Label* title = W::Text("Title", header->transform(), "UI", "settings", {0, 6}, {640, 110}, 62, true);
    title->setColor(Color::white());
    title->gameObject()->AddComponent<Shadow>()->setOffset({0, -4});

    // Rows are 170 high and placed 190 apart, from 380 down to -380, which leaves a gap of 20
    // between bands. A new row has to shift the others or the test area below.
    Transform* soundRow = Row("SoundRow", body, 380, "sound");
    auto [soundOn, soundOff] = Pair(soundRow, {kControlX, 0}, "icon_sound", "icon_sound_off",
                                    [settings] { if (settings) settings->SoundOff(); },
                                    [settings] { if (settings) settings->SoundOn(); });
    Transform* musicRow = Row("MusicRow", body, 190, "music");
    auto [musicOn, musicOff] = Pair(musicRow, {kControlX, 0}, "icon_music", "icon_music_off",
                                    [settings] { if (settings) settings->MusicOff(); },
                                    [settings] { if (settings) settings->MusicOn(); });
    Transform* notificationRow = Row("NotificationRow", body, 0, "notifications");
    auto [toggle, look] = Switch(notificationRow, {kControlX, 0});

    // The accounts show their stored state; linking is the account's own
    // service, which reports back through the settings manager's events.
    Transform* appleRow = Row("AppleRow", body, -190, "appleAccount");
    Button* appleIn = Caption(W::ArtButton("AppleSignIn", appleRow, "button_blue", "", {230, 0}, {380, 130}, nullptr),
                              "signIn");
    Button* appleOut =
        Caption(W::ArtButton("AppleSignOut", appleRow, "button_orange", "", {230, 0}, {380, 130}, nullptr), "signOut");
    Transform* socialRow = Row("SocialRow", body, -380, "socialAccount");
    Button* socialIn =
        Caption(W::ArtButton("FacebookSignIn", socialRow, "button_blue", "", {230, 0}, {380, 130}, nullptr), "signIn");
    Button* socialOut = Caption(
        W::ArtButton("FacebookSignOut", socialRow, "button_orange", "", {230, 0}, {380, 130}, nullptr), "signOut");
    // These four have no click handler and take no presses; they serve as state displays, with the
    // sign-in half of each pair visible at first.
    for (Button* button : {appleIn, appleOut, socialIn, socialOut}) button->setInteractable(false);
    appleOut->gameObject()->SetActive(false);
    socialOut->gameObject()->SetActive(false);

    // The administrator's test area: shown to administrators only.
    Image* testArea = W::Panel("SettingTestArea", body, {0, -580}, {kRowWidth, 170}, Color::FromBytes(255, 236, 190));
    Transform* tools = testArea->transform();
    Caption(W::ArtButton("ResetButton", tools, "button_red", "", {-300, 0}, {270, 120}, [ui] {
                if (ui) ui->SetClearDataPanel(true);
            }),
            "adminReset");
    // The game manager is looked up at the press rather than captured, so it need not exist while
    // the page is being built.
    Caption(W::ArtButton("LevelJumpButton", tools, "button_blue", "", {0, 0}, {270, 120}, [] {
                if (auto* manager = GameManager::GameManager::instance.get()) manager->TestLevel();
            }),
            "adminLevelJump");
    Caption(W::ArtButton("CoinsButton", tools, "button_green", "", {300, 0}, {270, 120}, [] {
                if (auto* user = Object::FindObjectOfType<User::UserManager>()) user->AdminAdCoin();
            }),
            "adminCoins");
    // Nothing here checks who the user is. The area stays hidden until the caller activates the
    // object returned below.
    testArea->gameObject()->SetActive(false);

    if (clearDataPanel) {
        // The child named "Panel" must already exist when this runs; if it is missing, the text
        // and confirm button are silently left out.
        Transform* panel = clearDataPanel->transform()->Find("Panel");
        if (panel) {
            W::Text("Text", panel, "UI", "clearDataText", {0, 40}, {780, 200}, 44);
            // Confirming closes the panel first and then resets the data. The two checks are
            // independent, so a null ui does not stop the reset.
            Caption(W::ArtButton("ConfirmButton", panel, "button_red", "", {0, -230}, {420, 140}, [ui] {
                        if (ui) ui->SetClearDataPanel(false);
                        if (auto* manager = GameManager::GameManager::instance.get()) manager->ResetData();
                    }),
                    "clearDataConfirm");
        }
    }

    if (settings) {
        // The page fills the "main" sound and music fields and the fly-out fills the plain ones,
        // so wiring one screen does not overwrite the other's buttons.
        W::Wire(settings->mainSoundOn, soundOn);
        W::Wire(settings->mainSoundOff, soundOff);
        W::Wire(settings->mainMusicOn, musicOn);
        W::Wire(settings->mainMusicOff, musicOff);
        W::Wire(settings->appleSignIn, appleIn);
        W::Wire(settings->appleSignOut, appleOut);
        W::Wire(settings->facebookSignIn, socialIn);
        W::Wire(settings->facebookSignOut, socialOut);
        settings->notificationToggle = toggle;
        settings->notificationSwitch = look;
    }
    return testArea->gameObject();
}

SettingsPage::FlyOut SettingsPage::BuildFlyOut(Transform* parent, Vector2 foldedAt, float step, UIManager* ui,
                                               SettingsManager* settings) {
    FlyOut built;
    // Every holder starts inactive at the same folded point, so the caller has to activate and
    // move them. The reference capture is fine because the lambda is used only during this call.
    const auto holder = [&](const std::string& name) {
        RectTransform* rect = W::Anchored(name, parent, kCentre, foldedAt, {136, 136});
        rect->gameObject()->SetActive(false);
        return rect;
    };
    // Offsets are relative to the holder, so a button travels with it when the holder moves.
    const auto button = [](const std::string& name, Transform* at, Vector2 offset, const std::string& art,
                           const std::string& icon, std::function<void()> onClick) {
        Button* b = W::ArtButton(name, at, art, "", offset, {136, 136}, std::move(onClick));
        W::Picture(icon, b->transform(), {0, 4}, {92, 92});
        return b;
    };
    built.sound = holder("Sound");
    Button* soundOn = button("SoundOn", built.sound->transform(), {0, 0}, "button_blue", "icon_sound",
                             [settings] { if (settings) settings->SoundOff(); });
    Button* soundOff = button("SoundOff", built.sound->transform(), {0, 0}, "button_red", "icon_sound_off",
                              [settings] { if (settings) settings->SoundOn(); });
    soundOff->gameObject()->SetActive(false);
    built.music = holder("Music");
    Button* musicOn = button("MusicOn", built.music->transform(), {0, 0}, "button_blue", "icon_music",
                             [settings] { if (settings) settings->MusicOff(); });
    Button* musicOff = button("MusicOff", built.music->transform(), {0, 0}, "button_red", "icon_music_off",
                              [settings] { if (settings) settings->MusicOn(); });
    musicOff->gameObject()->SetActive(false);
    // Restart and quit share this holder, so they appear and move together. With a step of 150,
    // quit would sit 150 above restart's centre.
    built.restart = holder("Restart");
    button("RestartButton", built.restart->transform(), {0, 0}, "button_blue", "icon_retry",
           [settings] { if (settings) settings->Restart(); });
    // Quitting rides one step above restart.
    button("Quit", built.restart->transform(), {0, step}, "button_blue", "icon_exit", [ui] {
        if (ui) ui->OpenGameQuitMenu();
    });
    // Restart and quit are not wired, since they have no second state to show; their click
    // handlers are enough.
    if (settings) {
        W::Wire(settings->soundOn, soundOn);
        W::Wire(settings->soundOff, soundOff);
        W::Wire(settings->musicOn, musicOn);
        W::Wire(settings->musicOff, musicOff);
    }
    return built;
}

} // namespace Ostrel::Scenes
