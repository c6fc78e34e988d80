#pragma once
// Border: an end of one edge piece of a tile. Where two tiles stand side by
// side their touching edges hide each other and corner pieces close the
// outline, so that only the outer contour of the board keeps a border. The
// merging runs on trigger contacts between the ends of neighbouring edges.
//
// Hierarchy the merging relies on: a Border's object carries a trigger
// collider and one of the tags "VT", "VD" (top and lower end of a vertical
// edge), "HL", "HR" (left and right end of a horizontal edge); its parent is
// an edge piece of a tile, whose parent is the tile. A horizontal end's
// parent has children at positions 3 and 4, hidden by the corner step (3 for
// an "HL" end, 4 for an "HR" end).

#include "events/BorderEvents.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/TriggerListener.h"
#include "shared/Enums.h"

#include <memory>
#include <unordered_set>

namespace Ostrel::Platform {
class Sprite;
class Collider2D;
} // namespace Ostrel::Platform

class Border : public Ostrel::Platform::Component, public Ostrel::Platform::TriggerListener, public BorderEvents {
public:
    template <class T>
    using Ref = Ostrel::Platform::Ref<T>;
    using GameObject = Ostrel::Platform::GameObject;

    // ---- Parts (set on the template) --------------------------------------------
    Ref<GameObject> leftTop;
    Ref<GameObject> rigthtTop;
    Ref<GameObject> leftDown;
    Ref<GameObject> rightDown;
    Ref<GameObject> top;  // upper end of a vertical edge, hidden where a corner takes its place
    Ref<GameObject> down; // lower end
    std::shared_ptr<Ostrel::Platform::Sprite> corner01; // the corner where two tiles meet
    // Left on vertical ends and Top on horizontal ends nudge a touching mask.
    Ostrel::Enums::Movement direction = Ostrel::Enums::Movement::None;

    // ---- Operations ---------------------------------------------------------------
    void ClosePhysic();

    void OnTriggerEnter2D(Ostrel::Platform::Collider2D* other) override;
    void OnTriggerStay2D(Ostrel::Platform::Collider2D* other) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void NudgeMask(GameObject* maskObject, bool vertical);
    // Masks already nudged: a mask is nudged once, however often its
    // contact begins again.
    std::unordered_set<std::uint64_t> nudgedMasks_;
};
