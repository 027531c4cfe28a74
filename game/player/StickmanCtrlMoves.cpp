// The special moves the sensors start. The moves themselves (ledge and wall
// climbs, monkey bars, candles, dashes, pendulums) are not built yet: the
// sensor events are received and nothing happens.
#include "game/player/StickmanCtrl.h"

void StickmanCtrl::OnWallJump(WallType) {}

void StickmanCtrl::OnPendulum(GameObject*) {}
