/*
 * Awake reads timerT once to schedule the destruction; later changes do nothing.
 */
#include "pieces/AnimationController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

void AnimationController::Awake() { Ostrel::Platform::Object::Destroy(gameObject(), timerT); }
