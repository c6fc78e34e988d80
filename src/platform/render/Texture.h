#pragma once
// Texture: a picture the backend can draw, in pixels. Made by a
// RenderBackend (from SVG, text or RGBA) and valid only with that backend;
// shared by pointer, freed when the last holder lets go.

namespace Ostrel::Platform {

class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    // Every pixel fully opaque: drawn without blending when nothing asks for it.
    bool opaque() const { return opaque_; }

protected:
    Texture(int width, int height, bool opaque) : width_(width), height_(height), opaque_(opaque) {}

private:
    int width_;
    int height_;
    bool opaque_;
};

} // namespace Ostrel::Platform
