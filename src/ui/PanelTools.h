#pragma once
// PanelTools: the small steps every screen of the interface repeats on the
// references a scene assigns: show or hide whatever a reference points at,
// write a label, place a rectangle. A reference the scene left empty is
// skipped, so one missing piece of art never stops a whole panel.

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Ostrel::UserInterface {

class PanelTools {
public:
    // The object a reference stands for: itself or its component's object.
    static Platform::GameObject* ObjectOf(Platform::GameObject* object) { return object; }
    static Platform::GameObject* ObjectOf(const Platform::Component* component) {
        return component ? component->gameObject() : nullptr;
    }
    template <class T>
    static Platform::GameObject* ObjectOf(const Platform::Ref<T>& ref) {
        return ObjectOf(ref.get());
    }

    // A whole decimal 32-bit number ("007" is 7); nothing for "", "3a" or "x".
    static std::optional<int> ParseInt(std::string_view text) {
        int value = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
        return value;
    }

    template <class T>
    static void Show(const T& target, bool shown) {
        if (Platform::GameObject* object = ObjectOf(target)) object->SetActive(shown);
    }
    template <class T>
    static bool IsShown(const T& target) {
        Platform::GameObject* object = ObjectOf(target);
        return object && object->activeInHierarchy();
    }
    template <class T>
    static bool IsActiveSelf(const T& target) {
        Platform::GameObject* object = ObjectOf(target);
        return object && object->activeSelf();
    }

    template <class T>
    static Platform::RectTransform* RectOf(const T& target) {
        return Platform::RectTransform::Of(ObjectOf(target));
    }

    static void SetText(const Platform::Ref<Platform::Label>& label, const std::string& text) {
        if (label) label->setText(text);
    }

    static void SetY(Platform::RectTransform* rect, float y) {
        if (rect) rect->setAnchoredPosition({rect->anchoredPosition().x, y});
    }

    // The direct children that are interface rectangles, in order.
    static std::vector<Platform::RectTransform*> ChildRects(const Platform::Component* parent) {
        std::vector<Platform::RectTransform*> rects;
        if (!parent) return rects;
        Platform::Transform* t = parent->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            if (auto* rect = Platform::RectTransform::Of(t->GetChild(i)->gameObject())) rects.push_back(rect);
        }
        return rects;
    }

    // Hides every child of parent from index `from` on.
    static void HideChildrenFrom(const Platform::Component* parent, int from) {
        if (!parent) return;
        Platform::Transform* t = parent->transform();
        for (int i = from; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(false);
    }

    // A title's glow as it pops: its soft shadow on and a little softer.
    static void RaiseShadow(const Platform::Label* label) {
        if (!label) return;
        if (auto* shadow = label->GetComponent<Platform::Shadow>()) {
            shadow->setEnabled(true);
            shadow->setSize(shadow->size() + 0.1f);
        }
    }
};

} // namespace Ostrel::UserInterface
