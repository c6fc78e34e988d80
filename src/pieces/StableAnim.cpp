/*
 * Pops a small label up from nothing, lifts it one unit while it grows, then shrinks it and
 * destroys its object.
 */
#include "pieces/StableAnim.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"

using namespace Ostrel::Platform;

void StableAnim::Play(int amount) {
    Transform* self = transform();
    if (self->childCount() > 0) {
        if (auto* label = self->GetChild(0)->gameObject()->GetComponent<TextMesh>()) label->setText(Text(amount));
    }
    self->setLocalScale(Vector3::zero());
    Tween::Scale(self, Vector3{0.1f, 0.1f, 0.0f}, kGrow);
    // The callbacks run later and test this reference first, because self is a raw pointer that
    // dies with the object.
    Ref<GameObject> object(gameObject());
    Tween::MoveY(self, self->position().y + 1.0f, kRise).OnComplete([self, object] {
        if (!object) return;
        Tween::Scale(self, Vector3::zero(), kShrink).OnComplete([object] {
            if (object) Object::Destroy(object.get());
        });
    });
}
