/*
 * Points GameHandler::Destination at whichever Destination was enabled last.
 */
#include "game/gameplay/Destination.h"

#include "engine/core/ComponentRegistry.h"
#include "game/gameplay/GameHandler.h"

BR_REGISTER_COMPONENT(Destination);

void Destination::OnEnable() { GameHandler::Destination = this; }
