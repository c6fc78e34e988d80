#pragma once
// TutorialManagerEvents: the events of TutorialManager, the guided steps of
// the first levels, the jokers and the menu. Until a manager attaches, a
// raise finds no handler and does nothing.

#include "platform/core/Ref.h"
#include "platform/event/Event.h"
#include "shared/Enums.h"

namespace Ostrel::UserInterface {

struct TutorialManagerEvents {
    // ---- Events -------------------------------------------------------------
    // Starts the tutorial of level index count; other indices close it.
    using GameTutorial = Platform::Event<void(int count)>;
    static inline GameTutorial onTutorial;
    // Moves to the step's follow-up, or ends the lesson; nothing outside a lesson.
    using GameNextTutorial = Platform::Event<void()>;
    static inline GameNextTutorial OnNextTutorial;
    // The menu's area lesson starts; the lesson gives the menu buttons back
    // with UIManager.OnSetMainButtons(true).
    using GameAreaTutorial = Platform::Event<void()>;
    static inline GameAreaTutorial OnAreaTutorial;
    // The menu's event lesson of type starts (the prize wheel's); it gives
    // the menu buttons back when it ends.
    using GameEventTutorial = Platform::Event<void(Enums::TutorialType type)>;
    static inline GameEventTutorial OnEventTutorial;
    // The scripted new dot template for column index, or none.
    using GameTutorialSmartDrop = Platform::Event<Platform::Ref<Platform::GameObject>(int index)>;
    static inline GameTutorialSmartDrop OnTutorialSmartDrop;
    // The running step; Null when no lesson runs.
    using GameSetTutorialType = Platform::Event<Enums::TutorialType()>;
    static inline GameSetTutorialType OnSetTutorialType;
    // A press picked a piece: a showing step's pointer follows that node.
    using GameTutorialFollowTargetDot = Platform::Event<void(Platform::Transform* target)>;
    static inline GameTutorialFollowTargetDot OnTutorialFollowTargetDot;
    // A release that left the piece in its cell, or a slide-back: the running
    // step is shown again.
    using GameRestartTutorial = Platform::Event<void()>;
    static inline GameRestartTutorial OnRestartTutorial;
    // Every match pass starts by closing a showing tutorial pointer.
    using GameCloseTutorial = Platform::Event<void()>;
    static inline GameCloseTutorial OnCloseTutorial;
    // True while a special-piece lesson runs: a new special piece then stays
    // in its group's head cell.
    using GameSetTutorialBomb = Platform::Event<bool()>;
    static inline GameSetTutorialBomb OnSetTutorialBomb;
    // The board's win with the 0-based level index: index 0 takes the first
    // lesson's shadow and holder away; other indices do nothing.
    using GameSlideTutorialEnd = Platform::Event<void(int level)>;
    static inline GameSlideTutorialEnd OnSlideTutorialEnd;
    // The slide-joker lesson's slide reached its cell: the lesson ends.
    using GameGloveEndTutorial = Platform::Event<void()>;
    static inline GameGloveEndTutorial OnGloveEndTutorial;
    // The glove lesson goes back to its first step: the lesson masks
    // (TutorialMaskUtilities) switch themselves off.
    using TutorialMaskClosed = Platform::Event<void()>;
    static inline TutorialMaskClosed OnTutorialMaskClosed;
};

} // namespace Ostrel::UserInterface
