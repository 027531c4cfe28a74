// Rendering components: sprites, lines, particles, cameras and camera follow;
// the vector images sprites draw.
#pragma once

#include "platform/runtime/render/Camera.h"
#include "platform/runtime/render/CameraFollow.h"
#include "platform/runtime/render/LineRenderer.h"
#include "platform/runtime/render/ParticleSystem.h"
#include "platform/runtime/render/Renderer.h"
#include "platform/runtime/render/SortingLayers.h"
#include "platform/runtime/render/SpriteRenderer.h"
#include "platform/runtime/render/VectorSprite.h"
