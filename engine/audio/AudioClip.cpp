// Clips, and the worker that renders deferred clips off the main thread.
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/runtime/audio.h"
#include "platform/runtime/log.h"

// The samples of a deferred clip while they are made. Shared by the clip and the
// worker's queue, so either may go first.
struct AudioClip::Pending {
  enum class State { Waiting, Rendering, Done };
  std::function<std::vector<float>()> render;
  std::vector<float> samples;
  State state = State::Waiting;
  std::mutex mutex;
  std::condition_variable done;
};

namespace {

// One worker, in load order, with clips about to be heard moved to the front.
// Off, it holds its queue; the main thread takes any job it needs.
class RenderWorker {
 public:
  ~RenderWorker() { SetRunning(false); }

  void Add(std::shared_ptr<AudioClip::Pending> job) {
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(job));
    _wake.notify_one();
  }

  void MoveToFront(const std::shared_ptr<AudioClip::Pending>& job) {
    std::lock_guard lock(_mutex);
    const auto it = std::find(_queue.begin(), _queue.end(), job);
    if (it == _queue.end()) return;
    _queue.erase(it);
    _queue.push_front(job);
    _wake.notify_one();
  }

  void SetRunning(bool on) {
    std::unique_lock lock(_mutex);
    if (on == _thread.joinable()) return;
    if (on) {
      _stop = false;
      _thread = std::thread([this] { Run(); });
      return;
    }
    _stop = true;
    _wake.notify_one();
    lock.unlock();
    _thread.join();  // waits for the clip in hand at most
  }

 private:
  void Run() {
    for (;;) {
      std::shared_ptr<AudioClip::Pending> job;
      {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
        if (_stop) return;
        job = std::move(_queue.front());
        _queue.pop_front();
      }
      // A job whose clip is gone, or that the main thread took, is skipped.
      if (job.use_count() > 1) Render(*job);
    }
  }

 public:
  // Renders job here unless someone else is at it or has done it; then waits for it.
  static void Render(AudioClip::Pending& job) {
    std::unique_lock lock(job.mutex);
    if (job.state == AudioClip::Pending::State::Waiting) {
      job.state = AudioClip::Pending::State::Rendering;
      lock.unlock();
      std::vector<float> samples = job.render();
      lock.lock();
      job.samples = std::move(samples);
      job.render = nullptr;
      job.state = AudioClip::Pending::State::Done;
      job.done.notify_all();
      return;
    }
    job.done.wait(lock, [&] { return job.state == AudioClip::Pending::State::Done; });
  }

 private:
  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::shared_ptr<AudioClip::Pending>> _queue;
  std::thread _thread;
  bool _stop = false;
};

RenderWorker& Worker() {
  static RenderWorker worker;
  return worker;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency, int channels)
    : _data(std::move(samples)), _frequency(frequency), _channels(channels) {
  if (_frequency <= 0) {
    Debug::LogWarning("AudioClip '" + name + "': sample rate " + std::to_string(frequency) + " is not positive; using 44100");
    _frequency = 44100;
  }
  if (_channels != 1 && _channels != 2) {
    Debug::LogWarning("AudioClip '" + name + "': " + std::to_string(channels) + " channels; only 1 or 2, using 1");
    _channels = 1;
  }
  // A stereo clip with an odd count has lost its last half frame.
  _data.resize(_data.size() - _data.size() % static_cast<size_t>(_channels));
  _frames = static_cast<int>(_data.size()) / _channels;
  SetName(std::move(name));
}

AudioClip::AudioClip(std::string name, int frames, int frequency, int channels,
                     std::function<std::vector<float>()> render)
    : AudioClip(std::move(name), std::vector<float>(), frequency, channels) {
  _frames = std::max(0, frames);
  _pending = std::make_shared<Pending>();
  _pending->render = std::move(render);
  Worker().Add(_pending);
}

AudioClip::~AudioClip() = default;

void AudioClip::TakeRendered() const {
  RenderWorker::Render(*_pending);
  _data = std::move(_pending->samples);
  _pending.reset();
  // The length was promised before the samples existed: hold to it.
  _data.resize(static_cast<size_t>(_frames) * static_cast<size_t>(_channels), 0.0f);
}

const std::vector<float>& AudioClip::data() const {
  if (_pending) TakeRendered();
  return _data;
}

bool AudioClip::ready() const {
  if (!_pending) return true;
  std::lock_guard lock(_pending->mutex);
  return _pending->state == Pending::State::Done;
}

void AudioClip::RenderSoon() const {
  if (_pending) Worker().MoveToFront(_pending);
}

void AudioClip::RenderInBackground(bool on) { Worker().SetRunning(on); }
