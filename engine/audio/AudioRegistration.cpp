// Scene data for sound: AudioSource's fields, and the loader that renders
// sound recipes (JSON assets of type "SoundRecipe") into clips.
#include <string>

#include "engine/audio/SoundRecipe.h"
#include "platform/runtime/audio.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"

// Ties each scene property name to a getter and setter, so loaded values pass through the same
// clamping and voice updates as calls from code.
void AudioSource::Reflect(ClassBuilder<AudioSource>& b) {
  b.Property("clip", &AudioSource::clip, &AudioSource::SetClip)
      .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
      .Property("mute", &AudioSource::mute, &AudioSource::SetMute)
      .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
      .Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::SetPlayOnAwake)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop)
      .Operation("Pause", &AudioSource::Pause)
      .Operation("UnPause", &AudioSource::UnPause);
}

namespace {

// "sounds/music/menu.json" is the clip "music/menu".
std::string ClipName(const std::string& path) {
  std::string name = path;
  // Searching backwards from position 0 can match only at the start, so "sounds/" further along
  // the path is left alone.
  if (name.rfind("sounds/", 0) == 0) name = name.substr(7);
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
  return name;
}

// Problems are logged even when the recipe loads, so a recipe can give warnings and still yield a
// clip. Null means that parsing failed.
std::unique_ptr<Asset> LoadSoundRecipe(const AssetFile& file, std::string& error) {
  std::vector<std::string> problems;
  auto recipe = SoundRecipe::Parse(file.text, problems, error);
  for (const std::string& p : problems) Debug::LogWarning(file.path + ": " + p);
  if (!recipe) return nullptr;
  return recipe->RenderClip(ClipName(file.path));
}

void RegisterAudioTypes(TypeRegistry& r) {
  r.RegisterAbstract<AudioClip>("AudioClip");
  r.RegisterComponent<AudioSource>("AudioSource");
  r.RegisterAssetLoader("SoundRecipe", LoadSoundRecipe);
}

}  // namespace

void RegisterAudioComponents() { TypeRegistry::Global().RegisterModule("audio", RegisterAudioTypes); }

// Registration runs first so that the recipe loader is known before the load. The name is the
// reverse of ClipName: "music/menu" loads "sounds/music/menu.json".
const AudioClip* AudioClips::Get(std::string_view name) {
  RegisterAudioComponents();
  return Assets::Load<AudioClip>("sounds/" + std::string(name) + ".json");
}
