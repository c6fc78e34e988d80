/*
 * Trims the outline of tiles from trigger contacts between edge ends. When a contact begins, two
 * ends with the same tag hide both of their edge pieces, and an end that faces a mask shifts and
 * shrinks it. While a contact lasts, a vertical end that touches a horizontal one shows a corner
 * piece and hides the end pieces it replaces. Start hides the corners beforehand, so the stay step
 * is what brings them into view.
 */
#include "board/Border.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

using Ostrel::Enums::Movement;
using Ostrel::Platform::Collider2D;
using Ostrel::Platform::GameObject;
using Ostrel::Platform::Log;
using Ostrel::Platform::Transform;
using Ostrel::Platform::Vector3;

namespace {

void hide(GameObject* object) {
    if (object) object->SetActive(false);
}

GameObject* parentOf(const GameObject* object) { return object ? object->parentObject() : nullptr; }

// Null for an index past the last child, which hide then skips.
GameObject* childAt(GameObject* object, int index) {
    if (!object) return nullptr;
    Transform* child = index < object->transform()->childCount() ? object->transform()->GetChild(index) : nullptr;
    return child ? child->gameObject() : nullptr;
}

// The corner piece comes into view; between two tiles it takes the meeting
// picture and sits at the edge's end.
void showCorner(GameObject* corner, bool differentTiles, const std::shared_ptr<Ostrel::Platform::Sprite>& picture,
                float y) {
    if (!corner) return;
    corner->SetActive(true);
    // Within one tile the corner keeps the picture and place from its template.
    if (!differentTiles) return;
    if (auto* renderer = corner->GetComponent<Ostrel::Platform::SpriteRenderer>()) {
        if (picture) renderer->setSprite(picture);
    }
    corner->transform()->setLocalPosition(Vector3{0.0f, y, 0.0f});
}

} // namespace

void Border::OnEnable() { OnBorderClosePhysic.attach(this, &Border::ClosePhysic); }

void Border::OnDisable() { OnBorderClosePhysic.detach(this, &Border::ClosePhysic); }

void Border::ClosePhysic() {}

void Border::Start() {
    if (rightDown) {
        hide(rightDown.get());
        hide(rigthtTop.get());
        hide(leftDown.get());
        hide(leftTop.get());
    }
}

void Border::NudgeMask(GameObject* maskObject, bool vertical) {
    // A known id ends the call here. Without this a second contact would shrink the mask again,
    // for example from a scale of 1 to 0.9702 and then to 0.9404.
    if (!nudgedMasks_.insert(maskObject->GetInstanceID()).second) return;
    Transform* t = maskObject->transform();
    const Vector3 p = t->position();
    const Vector3 s = t->localScale();
    if (vertical) {
        t->setPosition(Vector3{p.x + 0.149f, p.y, 0.0f});
        t->setLocalScale(Vector3{s.x - 0.0298f, s.y, 0.0f});
    } else {
        t->setPosition(Vector3{p.x, p.y - 0.0145f, 0.0f});
        t->setLocalScale(Vector3{s.x, s.y - 0.029f, 0.0f});
    }
    Log::Info("Temas !!!");
}

void Border::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()) return;
    GameObject* self = gameObject();
    GameObject* otherObject = other->gameObject();
    for (const char* tag : {"VT", "VD"}) {
        if (!self->CompareTag(tag)) continue;
        if (otherObject->CompareTag(tag)) {
            // Hiding the parent takes the whole edge piece away, not just this end.
            hide(parentOf(self));
            hide(parentOf(otherObject));
        }
        if (direction == Movement::Left && otherObject->CompareTag("Mask")) NudgeMask(otherObject, true);
    }
    for (const char* tag : {"HL", "HR"}) {
        if (!self->CompareTag(tag)) continue;
        if (otherObject->CompareTag(tag)) {
            hide(parentOf(self));
            hide(parentOf(otherObject));
        }
        if (direction == Movement::Top && otherObject->CompareTag("Mask")) NudgeMask(otherObject, false);
    }
}

void Border::OnTriggerStay2D(Collider2D* other) {
    if (!other || !other->gameObject()) return;
    GameObject* self = gameObject();
    GameObject* otherObject = other->gameObject();
    const bool upper = self->CompareTag("VT");
    // Just the vertical end of a pair goes on, so the corner is not worked out twice.
    if (!upper && !self->CompareTag("VD")) return;
    const bool right = otherObject->CompareTag("HR");
    if (!right && !otherObject->CompareTag("HL")) return;

    // Two steps up from an end is its tile.
    const bool differentTiles = parentOf(parentOf(self)) != parentOf(parentOf(otherObject));
    // The vertical end gives the height and the horizontal one the side: "VT" touching "HR" picks
    // rigthtTop, placed at 0.47 if the tiles differ.
    GameObject* corner = upper ? (right ? rigthtTop.get() : leftTop.get()) : (right ? rightDown.get() : leftDown.get());
    showCorner(corner, differentTiles, corner01, upper ? 0.47f : -0.47f);
    hide(upper ? top.get() : down.get());
    hide(childAt(parentOf(otherObject), right ? 4 : 3));
}
