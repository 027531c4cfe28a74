// figure_gen: writes the stick figure's, the pets' and the creatures' skeleton files and their
// gallery scenes into a content folder, or checks that the files there are what it
// would write.
//
//   figure_gen write content/   (after changing the figure)
//   figure_gen check content/   (the build's test: the checked-in files are current)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Figure.h"

namespace fs = std::filesystem;

namespace {

// Builds every output in memory first, so a generator that throws ends the run before main writes
// anything. main then walks the list once, either replacing each file or comparing it byte for
// byte with the generated text. The exit status is 0 on success, 1 when a check finds differences,
// and 2 for bad arguments, a failed generator or a failed write.
struct Output {
  std::string path;  // relative to the content folder
  std::string text;
};

std::vector<Output> Outputs() {
  using namespace figure;
  std::vector<Output> out = {{"skeletons/stickman.json", FormatJson(SkeletonFile())},
                             {"scenes/SkinGallery.json", FormatJson(SkinGalleryScene())},
                             {"scenes/AnimationGallery.json", FormatJson(AnimationGalleryScene())},
                             {"skeletons/pets.json", FormatJson(PetSkeletonFile())},
                             {"scenes/PetGallery.json", FormatJson(PetGalleryScene())}};
  // Creature paths come from the generator, so an entry added there is written and checked without
  // a change here.
  for (auto& [path, file] : CreatureSkeletonFiles()) out.push_back({path, FormatJson(file)});
  return out;
}

bool ReadFile(const fs::path& p, std::string& out) {
  // Binary mode, as in the write branch, keeps line-ending translation out of the comparison.
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  // An empty file inserts nothing and still returns true with empty text, so it counts as
  // differing, not missing.
  s << in.rdbuf();
  out = s.str();
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: figure_gen write|check CONTENT_DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string mode = argv[1];
  const fs::path content = argv[2];
  if (mode != "write" && mode != "check") return Usage();
  // With an error code, is_directory returns false instead of throwing; the content folder must
  // already exist, and only subfolders get created.
  std::error_code ec;
  if (!fs::is_directory(content, ec)) {
    std::fprintf(stderr, "figure_gen: %s is not a folder\n", content.string().c_str());
    return 2;
  }

  std::vector<Output> outputs;
  try {
    outputs = Outputs();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "figure_gen: %s\n", e.what());
    return 2;
  }

  int stale = 0;
  for (const Output& o : outputs) {
    const fs::path file = content / o.path;
    if (mode == "write") {
      fs::create_directories(file.parent_path(), ec);
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      // Flushing before the success message brings out errors still held in the buffer. Files
      // written earlier in the loop stay replaced.
      if (!out || !(out << o.text) || !out.flush()) {
        std::fprintf(stderr, "figure_gen: cannot write %s\n", file.string().c_str());
        return 2;
      }
      std::printf("wrote %s (%zu bytes)\n", file.string().c_str(), o.text.size());
      continue;
    }
    std::string have;
    if (!ReadFile(file, have)) {
      std::fprintf(stderr, "figure_gen: %s is missing\n", file.string().c_str());
      // Counting instead of returning lets one check report every stale file.
      ++stale;
    } else if (have != o.text) {
      std::fprintf(stderr, "figure_gen: %s is not what tools/figure writes\n", file.string().c_str());
      ++stale;
    }
  }
  if (stale) {
    std::fprintf(stderr, "figure_gen: run `figure_gen write %s` (or build the target `figure`) and keep the result\n",
                 content.string().c_str());
    return 1;
  }
  if (mode == "check") std::printf("figure_gen: %zu files are current\n", outputs.size());
  return 0;
}
