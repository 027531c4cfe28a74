/*
 * Runs the runner over ten abutting floor blocks, with and without a round foot, and prints how
 * often it stops short; nothing is asserted.
 */
#include <gtest/gtest.h>
#include "tests/game/player/RunnerFixture.h"
using namespace runner_test;
class Seam : public RunnerTest {};
TEST_F(Seam, Experiment) {
  for (int foot = 0; foot < 2; ++foot) {
    for (float dir : {1.0f, -1.0f}) {
      int stuck = 0;
      for (int k = 0; k < 20; ++k) {
        world->ResetActiveScene("S");
        // Shifts the seams by 0 to 0.703 units over the twenty runs.
        for (int i = 0; i < 10; ++i) Block("Ground", {-20 + i * 4.0f + 2 + k * 0.037f, -0.5f}, {4, 1});
        MakeRunner({0, 1});
        if (foot) {
          auto* c = runner->gameObject()->AddComponent<CircleCollider2D>();
          c->SetRadius(0.12f);
          c->SetOffset({0, 0.12f});
          // The box now starts at 0.04, so the circle touches the floor first.
          runner->GetComponent<BoxCollider2D>()->SetOffset({0, 0.77f});
          runner->GetComponent<BoxCollider2D>()->SetSize({0.24f, 1.46f});
        }
        Seconds(1.2f);
        runner->OnControllMove(dir);
        Seconds(2.5f);
        if (std::fabs(Position().x) < 12.5f) ++stuck;
      }
      printf("foot %d dir %f stuck %d/20\n", foot, dir, stuck);
    }
  }
}
