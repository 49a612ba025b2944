/*
 * Ties the type names used in scene data to the runtime's component classes, so that
 * ComponentRegistry::create can build a component from its name. It has to run before the first
 * lookup of these names, since create returns null for a name it does not know. Registering a name
 * again replaces its factory.
 */
#include "runtime/core/Register.h"

#include "runtime/audio/AudioSource.h"
#include "runtime/core/Scene.h"
#include "runtime/input/BoxCollider2D.h"
#include "runtime/render/Camera.h"
#include "runtime/render/ParticleSystem.h"
#include "runtime/render/ScrollView.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/render/TextLabel.h"
#include "runtime/render/Ui.h"

namespace rt {

void registerRuntimeComponents() {
    ComponentRegistry::add<Camera>("Camera");
    ComponentRegistry::add<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::add<TextLabel>("TextLabel");
    ComponentRegistry::add<UiElement>("UiElement");
    ComponentRegistry::add<UiImage>("UiImage");
    ComponentRegistry::add<UiText>("UiText");
    ComponentRegistry::add<UiButton>("UiButton");
    ComponentRegistry::add<ScrollView>("ScrollView");
    ComponentRegistry::add<LayoutGroup>("LayoutGroup");
    ComponentRegistry::add<ParticleSystem>("ParticleSystem");
    ComponentRegistry::add<AudioSource>("AudioSource");
    ComponentRegistry::add<BoxCollider2D>("BoxCollider2D");
}

}  // namespace rt
