/*
 * Raises one sound event from Start; a null menu or a negative developmentLevel lets it through.
 */
#include "scenes/MenuMusic.h"

#include "events/SoundManagerEvents.h"
#include "ui/MainMenu.h"

namespace Ostrel::Scenes {

void MenuMusic::Start() {
    if (menu && menu->developmentLevel >= 0) return;
    Sound::SoundManagerEvents::onSFX.raise(Enums::SoundType::InMenu, 0.0f);
}

} // namespace Ostrel::Scenes
