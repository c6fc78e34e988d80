#pragma once
// LevelCharacter: the figure standing on the level tree's drum. The drum
// turns it to face the camera; this only holds that camera for the scene.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

class LevelCharacter : public Ostrel::Platform::Component {
public:
    Ostrel::Platform::Ref<Ostrel::Platform::Camera> cam;
};
