// Registration of Animator and the loader of animator files.
#include <string>
#include <vector>

#include "platform/runtime/animator.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"

namespace {

// The warnings are logged before the result is returned, so they appear even when Parse gives null
// and the caller gets the error.
std::unique_ptr<Asset> LoadAnimatorController(const AssetFile& file, std::string& error) {
  std::vector<std::string> warnings;
  std::unique_ptr<AnimatorController> controller = AnimatorController::Parse(file.text, file.path, error, warnings);
  for (const std::string& w : warnings) Debug::LogWarning(w);
  return controller;
}

// The loader is registered under the same type name as the asset class, so the two strings must
// stay equal.
void RegisterAnimatorTypes(TypeRegistry& r) {
  r.RegisterAbstract<AnimatorController>("AnimatorController");
  r.RegisterAssetLoader("AnimatorController", LoadAnimatorController);
  r.RegisterComponent<Animator>("Animator");
}

}  // namespace

void RegisterAnimatorComponents() { TypeRegistry::Global().RegisterModule("animator", RegisterAnimatorTypes); }
