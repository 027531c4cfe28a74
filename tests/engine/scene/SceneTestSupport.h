// Fixtures shared by the scene tests: a world with the test content folder
// open, captured warnings, and scratch content folders.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonSceneSource.h"
#include "platform/runtime/log.h"
#include "tests/engine/scene/SceneTestTypes.h"

inline std::string TestContentDir() { return std::string(ZK_TEST_DATA_DIR) + "/scenes"; }

// Warnings and errors logged while it lives; keeps them off standard error.
class LogCapture {
 public:
  LogCapture() {
    Debug::SetQuiet(true);
    _id = Debug::AddSink([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::Info) return;
      std::lock_guard lock(_mutex);
      _lines.emplace_back(m);
    });
  }
  ~LogCapture() {
    Debug::RemoveSink(_id);
    Debug::SetQuiet(false);
  }
  std::vector<std::string> lines() {
    std::lock_guard lock(_mutex);
    return _lines;
  }
  bool Has(const std::string& part) {
    for (auto& l : lines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::string All() {
    std::string s;
    for (auto& l : lines()) s += l + "\n";
    return s;
  }
  void Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
  }

 private:
  int _id = 0;
  std::mutex _mutex;
  std::vector<std::string> _lines;
};

// A scratch folder, removed afterwards; optionally a copy of the test content.
class TempDir {
 public:
  explicit TempDir(bool copyTestContent = false) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zk-scene-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    _path = mkdtemp(buf.data());
    if (copyTestContent)
      std::filesystem::copy(TestContentDir(), _path, std::filesystem::copy_options::recursive);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  const std::string& path() const { return _path; }
  void Write(const std::string& rel, const std::string& text) const {
    std::filesystem::path p = std::filesystem::path(_path) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

 private:
  std::string _path;
};

// The project settings of the test content for the test's duration.
class ProjectSettingsScope {
 public:
  explicit ProjectSettingsScope(const std::string& contentDir) : _previous(ProjectSettings::Current()) {
    ProjectSettings s;
    s.Load(contentDir + "/project.json");
    ProjectSettings::SetCurrent(s);
  }
  ~ProjectSettingsScope() { ProjectSettings::SetCurrent(_previous); }

 private:
  ProjectSettings _previous;
};

// A world whose scene source reads `contentDir` (the test content by default).
class SceneTest : public ::testing::Test {
 public:
  explicit SceneTest(std::string contentDir = TestContentDir()) : _contentDir(std::move(contentDir)) {
    UseSceneTestTypes();
  }
  void SetUp() override { Open(_contentDir); }

  void Open(const std::string& contentDir, std::vector<std::string> scenes = {}) {
    world.reset();
    source.reset();
    content.reset();
    settings.reset();
    settings = std::make_unique<ProjectSettingsScope>(contentDir);
    content = std::make_unique<AssetDatabase>(contentDir);
    source = std::make_unique<JsonSceneSource>(*content, std::move(scenes));
    world = std::make_unique<World>();
    world->SetSceneSource(source.get());
    world->ResetActiveScene("Test");
  }
  // Loads a scene of the list now, as the end of a frame would.
  bool Load(const std::string& name) {
    if (!world->LoadScene(name)) return false;
    world->ApplyPendingLoad();
    return true;
  }
  GameObject* Find(const std::string& path) { return GameObject::Find(path); }
  // Objects of the active scene by path, inactive ones included.
  GameObject* FindAny(const std::string& path) {
    auto slash = path.find('/');
    for (GameObject* root : world->activeScene()->GetRootGameObjects()) {
      if (root->name() != path.substr(0, slash)) continue;
      if (slash == std::string::npos) return root;
      if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
  }

  LogCapture log;
  std::string _contentDir;
  std::unique_ptr<ProjectSettingsScope> settings;
  std::unique_ptr<AssetDatabase> content;
  std::unique_ptr<JsonSceneSource> source;
  std::unique_ptr<World> world;

  void TearDown() override {
    world.reset();
    source.reset();
    content.reset();
    settings.reset();
  }
};
