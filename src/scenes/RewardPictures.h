#pragma once
// RewardPictures: the reward catalogue of the event panels: a picture for
// each Items value and one for each chest (by the first separator of its
// reward text), from assets/art.

#include "rewards/RewardSO.h"

namespace Ostrel::Scenes {

class RewardPictures {
public:
    RewardPictures() = delete;
    static RewardSO Catalogue();
};

} // namespace Ostrel::Scenes
