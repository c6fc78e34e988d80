#include "platform/ui/LayoutRebuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace Ostrel::Platform {
namespace {

void gather(RectTransform* node, std::vector<RectTransform*>& nodes) {
    nodes.push_back(node);
    Transform* t = node->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->activeInHierarchy()) continue;
        if (auto* rect = child->GetComponent<RectTransform>()) gather(rect, nodes);
    }
}

bool live(const Component* c) { return c && c->enabled() && !c->isDestroyRequested(); }

} // namespace

void LayoutRebuilder::Run(const std::vector<RectTransform*>& nodes) {
    for (int axis = 0; axis < 2; ++axis) {
        // Sizes from the leaves up: every child comes after its parent in the list.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            if (LayoutGroup* group = (*it)->parts().group; live(group)) group->calculateLayoutInput(axis);
        }
        // Placement from the root down; an element sizes itself before its group places its children.
        for (RectTransform* node : nodes) {
            const UiParts& parts = node->parts();
            if (live(parts.fitter)) parts.fitter->setLayout(axis);
            if (live(parts.group)) parts.group->setLayout(axis);
        }
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root || !root->gameObject()->activeInHierarchy()) return;
    std::vector<RectTransform*> nodes;
    gather(root, nodes);
    Run(nodes);
    // Parents first, so each child is placed in its parent's final rect.
    for (RectTransform* node : nodes) node->position();
}

} // namespace Ostrel::Platform
