#include "game/Register.h"

#include "game/engine.h"
#include "runtime/core/Scene.h"

void registerGameComponents() { rt::ComponentRegistry::add<engine>("engine"); }
