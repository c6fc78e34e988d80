#pragma once
// Material: a named look a renderer draws with: how its colour mixes with
// what is behind it.
//
// The looks the game uses, registered by default:
//   "default"  the picture as it is, alpha-blended, times the renderer colour
//   "shine"    drawn as usual, then once more additively (a lit, glowing piece
//              or tile); `glow` is the strength of that second pass (0.6)
//   "merge"    additive only: a bright ghost of the picture (the copies that
//              fly into a new special piece)
//   "tint"     alpha-blended, multiplied by the material colour as well
//   "glow"     like "shine" at full strength (a destroyed piece)
// Materials are shared by pointer; Get() answers the registered one (and
// "default" for a name never registered). A copy can be changed freely.

#include "platform/core/Color.h"
#include "platform/core/DrawGeneration.h"

#include <memory>
#include <string>
#include <string_view>

namespace Ostrel::Platform {

enum class BlendMode { Alpha, Additive, Multiply, None };

class Material {
public:
    Material() = default;
    Material(std::string name, BlendMode blend, Color color = Color::white(), float glow = 0.0f)
        : name_(std::move(name)), blend_(blend), color_(color), glow_(glow) {}

    static std::shared_ptr<Material> Get(std::string_view name);
    static std::shared_ptr<Material> Default() { return Get("default"); }
    static void Register(std::shared_ptr<Material> material);

    const std::string& name() const { return name_; }
    BlendMode blend() const { return blend_; }
    void setBlend(BlendMode blend) { DrawGeneration::set(blend_, blend); }
    // Multiplies the renderer colour.
    Color color() const { return color_; }
    void setColor(Color color) { DrawGeneration::set(color_, color); }
    // Strength (0..1) of an extra additive pass over the normal one.
    float glow() const { return glow_; }
    void setGlow(float glow) { DrawGeneration::set(glow_, glow); }

private:
    std::string name_ = "default";
    BlendMode blend_ = BlendMode::Alpha;
    Color color_ = Color::white();
    float glow_ = 0.0f;
};

} // namespace Ostrel::Platform
