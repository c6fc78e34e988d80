#pragma once
// ShapeTween: a Vector3 tween that follows one of the curves of TweenShapes
// (punch, shake, jump, path) from the value it starts at. Game code reaches
// it through Tween.
//
// Punches and shakes end exactly on their start value; an incremental loop
// of them is a restart, since each loop ends where it began. Jumps and paths
// end exactly on their last point; relative ends and points are offsets from
// the start.

#include "platform/core/Vector3.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenShapes.h"

#include <functional>
#include <vector>

namespace Ostrel::Platform::detail {

class ShapeTween : public TweenCore {
public:
    enum class Shape { Punch, Shake, Jump, Path };
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(Vector3)>;

    ShapeTween(Shape shape, Getter g, Setter s, double seconds);

    Shape shape;
    Getter getter;
    Setter setter;
    // Punch strength, shake strength or jump end.
    Vector3 amount{};
    int vibrato = 10;
    float elasticity = 1.0f;
    float jumpPower = 0.0f;
    int jumps = 1;
    std::vector<Vector3> shakePoints;
    std::vector<Vector3> waypoints;
    PathType pathType = PathType::Linear;

    void release() override;

protected:
    void startup() override;
    void apply(double loopTime, bool backwards, int loopIndex) override;

private:
    void set(Vector3 v);

    Vector3 start_{};
    Vector3 end_{};
    std::vector<Vector3> path_;
    std::vector<float> lengths_;
};

} // namespace Ostrel::Platform::detail
