/*
 * Gives both wave hooks empty bodies, so calling them changes nothing.
 */
#include "pieces/Rocket.h"

void Rocket::StaticRocketWaveEffect() {}

void Rocket::MoveRocketWaveEffect() {}
