// Registers the remote-configuration controller with the type registry, so the
// first scene can place it. Called from the game's registration.
#pragma once

class TypeRegistry;

void RegisterRemoteConfigTypes(TypeRegistry& registry);
