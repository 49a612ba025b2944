#pragma once
// Registers every game component type that scenes and templates name.
void registerGameComponents();
