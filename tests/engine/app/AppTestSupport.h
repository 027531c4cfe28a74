// Helpers the end-to-end tests share: a scratch folder, starting the built
// `zandrik` with arguments and reading back what it wrote.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

namespace fs = std::filesystem;

// A fresh folder under the system temp folder, removed with everything in it
// unless the test failed (then its path is printed, to look at the pictures).
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "zk-app-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a scratch folder from " << pattern;
    _path = pattern;
  }
  ~ScratchDir() {
    if (::testing::Test::HasFailure()) {
      std::cerr << "kept " << _path << " for a look\n";
      return;
    }
    std::error_code ec;
    fs::remove_all(_path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& Path() const { return _path; }
  std::string File(const std::string& name) const { return (_path / name).string(); }

 private:
  fs::path _path;
};

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

struct RunResult {
  int status = -1;   // the exit status; -1 when the process did not exit normally
  std::string out;   // standard output: results (a value, a report)
  std::string err;   // standard error: the log
  std::string output() const { return out + err; }
};

// The built executable started with `args` in `workDir`; Wait() collects its
// exit status and output. No shell is involved, so arguments need no quoting.
// Several may run at once (validating a few folders side by side).
class ZandrikProcess {
 public:
  ZandrikProcess(const std::vector<std::string>& args, const fs::path& workDir) {
    static int runs = 0;
    const std::string stem = (workDir / ("run-" + std::to_string(++runs))).string();
    _outPath = stem + ".out";
    _errPath = stem + ".err";
    std::vector<std::string> all = {ZK_EXE_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string dir = workDir.string();

    _pid = fork();
    if (_pid < 0) {
      ADD_FAILURE() << "fork failed";
      return;
    }
    if (_pid == 0) {
      const int out = open(_outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(126);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      close(out);
      close(err);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~ZandrikProcess() {
    if (_pid > 0) Wait();
  }
  ZandrikProcess(const ZandrikProcess&) = delete;
  ZandrikProcess& operator=(const ZandrikProcess&) = delete;

  RunResult Wait() {
    RunResult result;
    if (_pid <= 0) return result;
    int status = 0;
    while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
    }
    _pid = 0;
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.out = ReadFile(_outPath);
    result.err = ReadFile(_errPath);
    return result;
  }

 private:
  pid_t _pid = -1;
  std::string _outPath, _errPath;
};

inline RunResult RunZandrik(const std::vector<std::string>& args, const fs::path& workDir) {
  return ZandrikProcess(args, workDir).Wait();
}

// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
struct PngSize {
  uint32_t width = 0, height = 0;
  bool operator==(const PngSize&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const PngSize& s) { return os << s.width << "x" << s.height; }

inline PngSize ReadPngSize(const fs::path& path) {
  const std::string bytes = ReadFile(path);
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  if (bytes.size() < 24 || bytes.compare(0, 8, kSignature) != 0 || bytes.compare(12, 4, "IHDR") != 0) return {};
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

// Every file of a folder by name, with its bytes.
inline std::map<std::string, std::string> ReadFolder(const fs::path& dir) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path());
  return files;
}

// Lines of a run's log that report a problem.
inline std::vector<std::string> ProblemLines(const std::string& output) {
  std::vector<std::string> problems;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("warning:", 0) == 0 || line.rfind("error:", 0) == 0) problems.push_back(line);
  return problems;
}

}  // namespace apptest
