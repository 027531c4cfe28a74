// Cold start of the whole executable: `zandrik --headless --frames 8` on a fresh
// data folder, timed from the process being started to it having exited (load
// the project, open the store, build the first scene, eight frames, shut down).
// Counter: wall-clock milliseconds per start (goal: under 300).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the executable with args, its output discarded; its exit status, or -1.
int RunExecutable(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void BM_ColdStart(benchmark::State& state) {
  const std::string dir = (std::filesystem::temp_directory_path() / "zk-bench-startup").string();
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    const auto t0 = std::chrono::steady_clock::now();
    const int status = RunExecutable({ZK_EXE_PATH, "--headless", "--frames", "8", "--data-dir", dir});
    const auto t1 = std::chrono::steady_clock::now();
    if (status != 0) {
      state.SkipWithError("zandrik --headless --frames 8 failed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
