// 2D physics: rigid bodies, colliders, joints, force zones, contacts and
// queries. How it behaves (units, force modes, contact order, what happens
// when a collider is switched off) is described in docs/physics.md.
#pragma once

#include "platform/runtime/physics/AreaEffector2D.h"
#include "platform/runtime/physics/Bounds2D.h"
#include "platform/runtime/physics/BoxCollider2D.h"
#include "platform/runtime/physics/CircleCollider2D.h"
#include "platform/runtime/physics/Collider2D.h"
#include "platform/runtime/physics/Collision2D.h"
#include "platform/runtime/physics/EdgeCollider2D.h"
#include "platform/runtime/physics/HingeJoint2D.h"
#include "platform/runtime/physics/Physics2D.h"
#include "platform/runtime/physics/PhysicsMaterial2D.h"
#include "platform/runtime/physics/RaycastHit2D.h"
#include "platform/runtime/physics/Rigidbody2D.h"
