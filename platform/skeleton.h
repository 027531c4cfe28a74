// Skeletal animation: figures made of bones and slots wearing skins of vector
// attachments, posed by animations played on tracks (loop flags, completion
// callbacks, mix times, time scale, tint, setup pose). The data format is in
// docs/skeleton-format.md.
#pragma once

#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/skeleton/SkeletonPlayer.h"
#include "platform/skeleton/TrackEntry.h"

// Registers SkeletonAnimation, SkeletonGraphic and the SkeletonData asset
// loader with the type registry (once; later calls do nothing).
void RegisterSkeletonComponents();
