/*
 * Applies hits and removal to a monster made of several cells that share one multiDotID. Every
 * cell keeps its own layer count and lowers it on the same event, while only the anchor shows the
 * hit picture and health bar. The isDamageble flag, cleared by each accepted hit, keeps a second
 * one out until it is set again.
 */
#include "pieces/Monster.h"

#include "events/BoardEvents.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTween.h"

#include <algorithm>
#include <string>

using Ostrel::Board::BoardEvents;
using Ostrel::Enums::MonsterType;

int Monster::SideOf(MonsterType type) {
    switch (type) {
    case MonsterType::Monster4x4: return 4;
    case MonsterType::Monster5x5: return 5;
    default: return 3;
    }
}

void Monster::Start() {
    // Only the anchor's picture represents the whole monster, so the other cells hide theirs.
    if (!isFirstPiece && sprite) sprite->setEnabled(false);
    maxHealth = breakableCount + 1;
}

// Raising the shared id reaches every cell through DestroyEvent. An id of 0 means no group and is
// ignored.
void Monster::MultiDotDestroy() {
    if (!isDamageble || multiDotID == 0) return;
    BoardEvents::OnMultiDotDestroy.raise(multiDotID);
}

void Monster::BreakableDetractEvent(std::uint64_t uniqID, bool /*isBombDemageble*/) {
    if (!IsCellOf(uniqID) || !isDamageble || breakableCount <= 0) return;
    isDamageble = false;
    breakableCount -= 1;
    // The other cells stop here, after lowering their own count, so the counts stay in step.
    if (!isFirstPiece) return;
    if (sprite && hitMat) sprite->setMaterial(hitMat);
    // With 3 layers maxHealth is 4. The first hit leaves 2 layers and shows (2 + 1) / 4 = 0.75;
    // the third leaves none and shows 0.25, the one health still to be taken.
    const float health =
        maxHealth > 0 ? std::clamp(static_cast<float>(breakableCount + 1) / static_cast<float>(maxHealth), 0.0f, 1.0f)
                      : 0.0f;
    Ostrel::Platform::Log::Info("Monster health " + std::to_string(health));
    Ref<Ostrel::Platform::SpriteRenderer> picture = sprite;
    // Captures the picture and material, not the monster, because it may run after the bar's
    // tween; the picture is tested again then.
    auto restore = [picture, material = defaultMat] {
        if (auto* renderer = picture.get()) renderer->setMaterial(material);
    };
    if (auto* bar = healthBar.get()) {
        Ostrel::Platform::UiTween::FillAmount(bar, health, 0.2f).OnComplete(restore);
    } else {
        restore();
    }
}

void Monster::DestroyEvent(std::uint64_t uniqID) {
    if (!IsCellOf(uniqID)) return;
    BoardEvents::OnBoardMonsterDestroy.raise(this);
}
