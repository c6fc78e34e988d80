/*
 * Builds a reward catalogue from art files. Pictures are looked up by position, so the order of
 * each list matters and entries may repeat.
 */
#include "scenes/RewardPictures.h"

#include "platform/render/Sprite.h"

#include <string>

namespace Ostrel::Scenes {

namespace {
// Takes the bare name: "bomb" loads "art/bomb.svg".
std::shared_ptr<Platform::Sprite> Art(const std::string& name) {
    return Platform::Sprite::Load("art/" + name + ".svg", 100.0f);
}
} // namespace

RewardSO RewardPictures::Catalogue() {
    RewardSO catalogue;
    // Seventeen entries; 7 to 9 and 10 to 12 hold the same three pictures.
    catalogue.rewardSprites = {Art("icon_life"), Art("icon_life_infinite"), Art("joker_hammer"),
                               Art("joker_toothbrush"), Art("joker_shower"), Art("joker_mixer"),
                               Art("joker_glove"), Art("big_bomb"), Art("bomb"), Art("rocket_horizontal"),
                               Art("big_bomb"), Art("bomb"), Art("rocket_horizontal"), Art("icon_coin"),
                               Art("icon_key"), Art("dot_orange"), Art("icon_star")};
    catalogue.chestSprites = {Art("shop_chest_bubble"), Art("shop_chest_duck"), Art("shop_chest_foam"),
                              Art("shop_chest_duck"), Art("shop_chest_bubble")};
    // An opened chest keeps its closed picture in this catalogue.
    catalogue.openChestSprites = catalogue.chestSprites;
    return catalogue;
}

} // namespace Ostrel::Scenes
