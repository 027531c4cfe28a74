// GuideBox: a zone of a level that shows a guide text while the runner stands
// in it (the game controller's guide box) and hides it when the runner leaves.
// Put one where a level first asks for a new move; keep zones apart, since
// leaving any zone hides the box.
#pragma once

#include <string>

#include "platform/runtime/behaviour.h"

template <class C>
class ClassBuilder;

class GuideBox : public Behaviour {
 public:
  static void Reflect(ClassBuilder<GuideBox>& b);

  const std::string& message() const { return _message; }

  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

 private:
  std::string _message;  // the text shown, set in the level
  int type = 0;          // handed to the controller, which does not use it
};
