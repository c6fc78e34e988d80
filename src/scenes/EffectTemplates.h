#pragma once
// EffectTemplates: the object templates of the board's effects, which the
// game scene's PopUpManager spawns: the bomb, bomb + bomb, rocket and
// rocket + rocket blasts, the water jet of the rocket + bomb blast, the big
// bomb's merge swirl and blast, the two merge animations, the toy and letter
// copies that fly into their baskets, the win celebration, and the jokers'
// toothbrush, shower, hammer, shuffle duck, glove and pins.
//
// Blasts that thin out while a big-bomb merge runs have three parts, the
// last two of which may go (sparks and smoke). The templates the service
// never removes end themselves through an AnimationController; the merge
// swirls carry an animator with the states their triggers start.

namespace Ostrel::PopUp {
class PopUpManager;
}

namespace Ostrel::Scenes {

class EffectTemplates {
public:
    EffectTemplates() = delete;

    // Registers every effect template that is not registered yet.
    static void Register();
    // Fills the manager's effect templates and the vertical rocket picture.
    static void Assign(PopUp::PopUpManager& manager);
};

} // namespace Ostrel::Scenes
