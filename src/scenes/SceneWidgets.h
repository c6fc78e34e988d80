#pragma once
// SceneWidgets: the building blocks the scenes are put together from, the
// way a scene editor's prefabs would be: rounded panels, localised labels
// and buttons, all in the canvas's 1080 x 1920 reference units.

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"

#include <functional>
#include <string>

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
};

} // namespace Ostrel::Scenes
