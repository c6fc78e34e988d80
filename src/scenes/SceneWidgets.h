#pragma once
// SceneWidgets: the building blocks the scenes are put together from, the
// way a scene editor's prefabs would be: rounded panels, localised labels
// and buttons, all in the canvas's 1080 x 1920 reference units.

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector2.h"
#include "platform/render/ParticleSystem.h"

#include <functional>
#include <string>
#include <type_traits>

namespace Ostrel::Platform {
class Button;
class GameObject;
class Image;
class Label;
class RectTransform;
class Transform;
} // namespace Ostrel::Platform

namespace Ostrel::Scenes {

class SceneWidgets {
public:
    SceneWidgets() = delete;

    // The game's interface palette.
    static Platform::Color PanelColor();
    static Platform::Color TextColor();
    static Platform::Color ButtonColor();
    static Platform::Color ShadeColor();

    // A full-screen shade that swallows presses, so nothing under a modal
    // panel reacts.
    static Platform::RectTransform* Shade(const std::string& name, Platform::Transform* parent);
    // A rounded panel centred at `at` (from the parent's centre).
    static Platform::Image* Panel(const std::string& name, Platform::Transform* parent, Platform::Vector2 at,
                                  Platform::Vector2 size, Platform::Color color);
    // A picture from assets/art.
    static Platform::Image* Picture(const std::string& art, Platform::Transform* parent, Platform::Vector2 at,
                                    Platform::Vector2 size);
    // A label bound to a string table entry, so it follows the selected locale.
    static Platform::Label* Text(const std::string& name, Platform::Transform* parent, const std::string& table,
                                 const std::string& entry, Platform::Vector2 at, Platform::Vector2 size,
                                 float fontSize, bool bold = false);
    // A modal card: shade, rounded panel ("Panel") with a picture, a title
    // and a body text from the "UI" table. Returns its object, hidden.
    static Platform::GameObject* Card(const std::string& name, Platform::Transform* parent, const std::string& art,
                                      const std::string& title, const std::string& body, float height);
    // A button with a localised caption.
    static Platform::Button* TextButton(const std::string& name, Platform::Transform* parent,
                                        const std::string& table, const std::string& entry, Platform::Vector2 at,
                                        Platform::Vector2 size, std::function<void()> onClick);

    // ---- Pieces of the interface canvases ---------------------------------------
    // A sliced picture (30-unit corners) from assets/art, centred at `at`.
    static Platform::Image* Sliced(const std::string& name, Platform::Transform* parent, const std::string& art,
                                   Platform::Vector2 at, Platform::Vector2 size);
    // A plain label (numbers and texts set by code), white bold with a soft shadow.
    static Platform::Label* Caption(const std::string& name, Platform::Transform* parent, const std::string& text,
                                    Platform::Vector2 at, Platform::Vector2 size, float fontSize);
    // A pressable picture: an icon button.
    static Platform::Button* IconButton(const std::string& name, Platform::Transform* parent, const std::string& art,
                                        Platform::Vector2 at, Platform::Vector2 size, std::function<void()> onClick);
    // A sliced coloured button ("button_green", "_orange", "_blue", "_red")
    // with a localised caption (white, shadowed).
    static Platform::Button* ArtButton(const std::string& name, Platform::Transform* parent, const std::string& art,
                                       const std::string& entry, Platform::Vector2 at, Platform::Vector2 size,
                                       std::function<void()> onClick);

    // A screen's title ribbon hanging `fromTop` units below the top edge,
    // with a close button at its right end. Returns the ribbon.
    struct TitleBarParts {
        Platform::Image* bar = nullptr;
        Platform::Label* title = nullptr;
        Platform::Button* close = nullptr;
    };
    static TitleBarParts TitleBar(const std::string& name, Platform::Transform* parent, const std::string& entry,
                                  float fromTop, std::function<void()> onClose);

    // A rectangle filling its parent.
    static Platform::RectTransform* Fill(const std::string& name, Platform::Transform* parent);
    // A strip across the whole width hanging from the top (edge 1) or
    // standing on the bottom (edge 0), `offset` units in from that edge.
    static Platform::RectTransform* Strip(const std::string& name, Platform::Transform* parent, float edge,
                                          float height, float offset);
    // A fixed-size rectangle centred `position` away from one anchor point
    // of its parent.
    static Platform::RectTransform* Anchored(const std::string& name, Platform::Transform* parent,
                                             Platform::Vector2 anchor, Platform::Vector2 position,
                                             Platform::Vector2 size);
    // A modal popup: shade, panel with a header ribbon and a title from the
    // "UI" table, and a close button on its corner. Built hidden.
    struct PopupParts {
        Platform::RectTransform* root = nullptr;
        Platform::Image* panel = nullptr;
        Platform::Label* title = nullptr;
        Platform::Button* close = nullptr;
    };
    static PopupParts Popup(const std::string& name, Platform::Transform* parent, const std::string& titleEntry,
                            Platform::Vector2 size, std::function<void()> onClose);

    // A one-shot burst of pictures that fade as they fly out of a circle,
    // started by Play; the caller sets its sorting.
    struct BurstShape {
        Platform::MinMax speed;
        Platform::MinMax size;
        int count = 16;
        float duration = 0.6f; // seconds
        Platform::MinMax lifetime{0.4f, 0.7f};
        float radius = 0.4f;
    };
    static Platform::ParticleSystem* Burst(Platform::GameObject* object, const std::string& art,
                                           const BurstShape& shape);

    // Fills a scene reference from a built element, whichever kind the
    // reference holds: the object, the rectangle or a component of it.
    template <class Field>
    static void Wire(Field& field, Platform::Component* from);
};

template <class Field>
void SceneWidgets::Wire(Field& field, Platform::Component* from) {
    using Target = std::remove_pointer_t<std::remove_cvref_t<decltype(&*field)>>;
    if constexpr (std::is_same_v<Target, Platform::GameObject>) {
        field = from ? from->gameObject() : nullptr;
    } else {
        field = from ? from->gameObject()->template GetComponent<Target>() : nullptr;
    }
}

} // namespace Ostrel::Scenes
