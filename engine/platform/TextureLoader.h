#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Ref.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

// One picture file to decode, shared by the cache (main thread) and the loader.
struct TextureLoadJob {
    enum class State { Queued, Running, Done };
    std::string path;  // full path
    // Written by whichever thread decodes, read once the job is Done. A streamed picture's
    // image has its size only.
    Image image;
    std::string error;
    bool ok = false;
    bool streamed = false;
    // Main thread only: the texture made from the result, once made.
    RefPtr<Texture2D> texture;
    bool reported = false;
    State state = State::Queued;  // guarded by the loader's mutex
};

// The texture-loading thread: reads and decodes picture files off the main thread. It
// never touches engine objects; the texture cache turns finished jobs into textures on
// the main thread. Jobs are decoded one at a time, first submitted first.
class TextureLoader {
public:
    using Job = TextureLoadJob;

    TextureLoader() = default;
    ~TextureLoader();
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;

    // Queues `path` for decoding; starts the thread on first use.
    std::shared_ptr<Job> submit(const std::string& path);
    bool isDone(const Job& job) const;
    // Makes the job Done now: decodes it on the calling thread if the loader has not
    // started it, otherwise waits for the loader to finish it.
    void finishNow(Job& job);
    // Pictures decoded so far by this loader, on either thread.
    std::size_t decodeCount() const;
    // Reads the job's picture on the calling thread: decodes it, or for a picture of
    // Texture2D::kStreamedTexels or more reads its size only.
    static void decode(Job& job);

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;      // loader: work arrived or stop
    std::condition_variable m_finished;  // waiters: a job became Done
    std::deque<std::shared_ptr<Job>> m_queue;
    std::thread m_thread;
    bool m_stop = false;
    std::size_t m_decoded = 0;
};

}  // namespace engine
