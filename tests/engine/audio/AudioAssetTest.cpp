// Sound recipes as assets: rendered into clips once, broken ones reported by
// file and field, and AudioSource's fields reachable as scene data.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AudioTestSupport.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/scene/AssetDatabase.h"
#include "platform/runtime/registry.h"

namespace {

// A scratch content folder with a sounds/ folder.
class ScratchContent {
 public:
  // mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer,
  // and the pattern holds the real folder name afterwards.
  ScratchContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zk-audio-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create " << pattern;
    _dir = pattern;
    std::filesystem::create_directories(_dir / "sounds");
  }
  ~ScratchContent() {
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  // The folder part of the path must already exist, and the constructor makes just sounds/. The
  // temporary stream closes at the end of the statement, so the text is on disk before the next
  // line runs.
  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream(_dir / relative, std::ios::binary) << text;
  }
  std::string path() const { return _dir.string(); }

 private:
  std::filesystem::path _dir;
};

TEST(AudioAssetTest, SampleRecipesRenderIntoCachedClips) {
  RegisterAudioComponents();
  AssetDatabase db(ZK_SOURCE_CONTENT_DIR);
  AudioLogCapture log;
  const AudioClip* click = AudioClips::Get("click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->name(), "click");
  EXPECT_GT(click->length(), 0.01f);
  EXPECT_LT(click->length(), 0.2f);
  const AudioClip* loop = AudioClips::Get("music/sample_loop");
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->name(), "music/sample_loop");
  // 32 beats at 96 a minute last 32 * 60 / 96 = 20 seconds, which is 882000 samples at 44100 a
  // second.
  EXPECT_EQ(loop->samples(), 44100 * 20);  // 32 beats at 96 bpm
  // The peak must stay under full scale, so that nothing is clipped, and yet be well above
  // silence.
  EXPECT_LT(synth::Peak(loop->data()), 1.0f);
  EXPECT_GT(synth::Peak(loop->data()), 0.5f);
  EXPECT_EQ(AudioClips::Get("click"), click);  // rendered once
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Lines(LogLevel::Warning).empty()) << log.Lines(LogLevel::Warning).front();
}

// Three sounds give null: one with unreadable JSON, one without layers and one without a file. A
// recipe with one bad layer still gives a clip. The capture is created before the first Get so
// that it sees each warning.
TEST(AudioAssetTest, BrokenRecipesAreReportedByFileAndFieldAndTheGameGoesOn) {
  RegisterAudioComponents();
  ScratchContent content;
  content.Write("sounds/garbled.json", "{ \"type\": \"SoundRecipe\", \"layers\": [ ");
  content.Write("sounds/empty.json", R"({"type": "SoundRecipe", "layers": []})");
  content.Write("sounds/partly.json", R"({"type": "SoundRecipe", "layers": [
      {"wave": "sine", "frequency": 440, "duration": 0.1}, {"wave": "kazoo", "frequency": 440}]})");
  AssetDatabase db(content.path());
  AudioLogCapture log;
  EXPECT_EQ(AudioClips::Get("garbled"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "sounds/garbled.json"));
  EXPECT_EQ(AudioClips::Get("empty"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "nothing to play"));
  EXPECT_EQ(AudioClips::Get("missing"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "sounds/missing.json"));
  const AudioClip* partly = AudioClips::Get("partly");
  ASSERT_NE(partly, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "sounds/partly.json: layers[1].wave: unknown wave \"kazoo\""));
  // The length comes from the sine layer alone, 0.15 s in all; the layer with the unknown wave
  // adds nothing. Layers are counted from 0 in the warning, so layers[1] is the second.
  EXPECT_NEAR(partly->length(), 0.1 + 0.05, 1e-3);  // the good layer plays
}

// Loading a sound costs no synthesis: the clip knows its length at once and its
// samples, made on the worker or on first use, are the recipe's to the bit.
TEST(AudioAssetTest, ClipsLoadWithTheirLengthAndRenderTheSameSamplesOnTheWorkerOrOnFirstUse) {
  RegisterAudioComponents();
  // With the worker off, nothing can render the clip between Get and the check that it is not
  // ready.
  AudioClip::RenderInBackground(false);
  ScratchContent content;
  const std::string text = R"({"type": "SoundRecipe", "seed": 7, "layers": [
      {"wave": "noise", "duration": 0.2, "filter": {"type": "lowpass", "cutoff": 2000}},
      {"wave": "saw", "note": "A3", "start": 0.05, "duration": 0.3}]})";
  // The same recipe is stored under two names because a clip is rendered once: after the first
  // half of the test, a single clip would have nothing left for the worker to do.
  content.Write("sounds/first-use.json", text);
  content.Write("sounds/worker.json", text);
  AssetDatabase db(content.path());
  std::vector<std::string> problems;
  std::string error;
  // The expected samples are rendered straight from the recipe, without a clip, so both ways of
  // filling a clip are compared with the same independent result.
  const std::optional<SoundRecipe> recipe = SoundRecipe::Parse(text, problems, error);
  ASSERT_TRUE(recipe) << error;
  const std::vector<float> expected = recipe->Render();

  const AudioClip* firstUse = AudioClips::Get("first-use");
  ASSERT_NE(firstUse, nullptr);
  EXPECT_FALSE(firstUse->ready()) << "nothing asked for the samples yet";
  // Asked before data(), which makes the samples: the count must already be right while the clip
  // is still unrendered.
  EXPECT_EQ(static_cast<size_t>(firstUse->samples()), expected.size());
  EXPECT_EQ(firstUse->data(), expected);
  EXPECT_TRUE(firstUse->ready());

  // Loaded while the worker is still off, so the worker has to find a clip that was waiting before
  // it started.
  const AudioClip* worker = AudioClips::Get("worker");
  ASSERT_NE(worker, nullptr);
  AudioClip::RenderInBackground(true);
  // Waits up to 5000 steps of at least 1 ms and stops as soon as the clip is ready. Readiness is
  // checked again before data(), because data() would render the samples itself and hide a worker
  // that had done nothing.
  for (int i = 0; i < 5000 && !worker->ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(worker->ready()) << "the worker renders clips loaded before it started";
  EXPECT_EQ(worker->data(), expected);
  AudioClip::RenderInBackground(false);
}

TEST(AudioAssetTest, AudioSourceFieldsAreSceneData) {
  RegisterAudioComponents();
  AssetDatabase db(ZK_SOURCE_CONTENT_DIR);
  World world;
  // GameObject::Create takes no scene argument, so the active scene is set up first.
  world.ResetActiveScene("Data");
  const TypeRegistry& r = TypeRegistry::Global();
  const ClassInfo* info = r.Find("AudioSource");
  ASSERT_NE(info, nullptr);
  // The registry makes the component from its name alone; the cast proves that it is really an
  // AudioSource.
  auto made = info->makeComponent();
  ASSERT_NE(dynamic_cast<AudioSource*>(made.get()), nullptr);

  GameObject* go = GameObject::Create("Music");
  auto* s = go->AddComponent<AudioSource>();
  // Receives the reason when the registry refuses a field or a call, and is printed with the
  // failed check.
  std::string why;
  const AudioClip* click = AudioClips::Get("click");
  ASSERT_TRUE(r.SetField(s, "clip", Value::MakeAsset(click), why)) << why;
  ASSERT_TRUE(r.SetField(s, "volume", Value::MakeFloat(0.4), why)) << why;
  ASSERT_TRUE(r.SetField(s, "loop", Value::MakeBool(true), why)) << why;
  ASSERT_TRUE(r.SetField(s, "playOnAwake", Value::MakeBool(false), why)) << why;
  EXPECT_EQ(s->clip(), click);
  // The value was given as the double 0.4 and is stored as a float, hence the comparison with
  // float tolerance.
  EXPECT_FLOAT_EQ(s->volume(), 0.4f);
  EXPECT_TRUE(s->loop());
  EXPECT_FALSE(s->playOnAwake());
  // Methods are called by name too, with an empty Value where there is no argument. No audio
  // system or device is set up here: the source keeps its playing state without one.
  EXPECT_TRUE(r.Call(s, "Play", Value{}, why)) << why;
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(r.Call(s, "Stop", Value{}, why)) << why;
  EXPECT_FALSE(s->isPlaying());
  // Another kind of asset is refused by the clip field.
  EXPECT_FALSE(r.SetField(s, "clip", Value::MakeFloat(3), why));
}

}  // namespace
