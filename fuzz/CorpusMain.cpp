// Runs a fuzz target over files and folders of inputs, without libFuzzer:
// `fuzz_replay fuzz/corpus/replay` replays the whole seed corpus.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace fs = std::filesystem;

// Gathers every path first, then feeds each file whole to the target in this one process, so a
// broken property aborts the run at that input.
int main(int argc, char** argv) {
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (fs::is_directory(argv[i], ec)) {
      for (const auto& e : fs::recursive_directory_iterator(argv[i], ec))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      // Anything that is not a folder is kept unchecked; a missing file shows up when it is
      // opened.
      files.emplace_back(argv[i]);
    }
  }
  // Finding nothing counts as an error, so an empty folder cannot pass as a successful run.
  if (files.empty()) {
    std::fprintf(stderr, "%s: no inputs (give corpus folders or files)\n", argv[0]);
    return 2;
  }
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot read %s\n", argv[0], f.string().c_str());
      return 2;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%s: %zu inputs ran clean\n", argv[0], files.size());
  return 0;
}
