/*
 * Exposes Action by name, so scene data can bind the event.
 */
#include "game/flow/CircleCollider.h"

#include "platform/runtime/registry.h"

void CircleCollider::Reflect(ClassBuilder<CircleCollider>& b) { b.Field("Action", &CircleCollider::Action); }
