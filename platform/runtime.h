// The runtime API the game is written against: objects, transforms, behaviours,
// routines, time, randomness, scenes, the persistent store and the log.
#pragma once

#include "platform/runtime/animator.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/component.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/physics.h"
#include "platform/runtime/random.h"
#include "platform/runtime/render.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
