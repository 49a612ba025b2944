#pragma once

namespace rt {

// Registers every component type of the runtime under the name scenes and templates use.
void registerRuntimeComponents();

}  // namespace rt
