// Headless play through the built executable: level 0's committed replay,
// from a fresh data folder, the process pinned to one core (the core this
// benchmark runs on). Counters: `x_realtime` is the replay's game time ÷ the
// process's CPU time (user + system, so encoders on other threads count);
// goals: 25 or more without pictures, 1 or more writing every frame as PNG.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

fs::path Here() { return fs::read_symlink("/proc/self/exe").parent_path(); }
fs::path Content() { return (fs::path(__FILE__).parent_path() / "../content").lexically_normal(); }

// Runs zandrik with `args` on one core; the child's CPU seconds, or -1.
double RunPinned(const std::vector<std::string>& args) {
  const int cpu = sched_getcpu();
  const pid_t pid = fork();
  if (pid == 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu < 0 ? 0 : cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
    std::vector<char*> argv;
    const std::string exe = (Here() / "zandrik").string();
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Argument: 0 without pictures, N to write every Nth frame.
void BM_HeadlessReplay(benchmark::State& state) {
  const fs::path replay = Content() / "replays" / "0.json";
  std::ifstream in(replay);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  const double gameSeconds = doc.is_discarded() ? 0 : doc.value("frameCount", 0) / 60.0;
  const fs::path dir = fs::temp_directory_path() / ("zk-bench-headless-" + std::to_string(getpid()));
  double cpu = 0;
  for (auto _ : state) {
    fs::remove_all(dir);
    std::vector<std::string> args = {"--headless", "--content", Content().string(), "--data-dir",
                                     (dir / "data").string(), "--replay", replay.string()};
    if (state.range(0) > 0)
      args.insert(args.end(), {"--screenshot-every", std::to_string(state.range(0)), (dir / "frames").string()});
    const double spent = RunPinned(args);
    if (spent <= 0) {
      state.SkipWithError("zandrik did not run the replay");
      break;
    }
    cpu += spent;
    state.SetIterationTime(spent);
  }
  fs::remove_all(dir);
  if (cpu > 0) state.counters["x_realtime"] = gameSeconds * double(state.iterations()) / cpu;
}

}  // namespace

BENCHMARK(BM_HeadlessReplay)->Arg(0)->Arg(1)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
