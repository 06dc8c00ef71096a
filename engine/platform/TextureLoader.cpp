/*
 * Reads and decodes pictures on a worker thread that the first submit starts; one mutex guards the
 * queue, the stop flag, the count and each job's state. A job goes from Queued to Running to Done,
 * and whichever of run and finishNow sets Running under the lock owns the decode, which then
 * happens unlocked. The results are written before Done is set under the lock, so a thread that
 * has seen Done may read them.
 */
#include "engine/platform/TextureLoader.h"

#include "engine/platform/ImageStream.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Jobs still queued are dropped undecoded, but a decode under way is finished first, because join
// waits for it.
TextureLoader::~TextureLoader() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

std::shared_ptr<TextureLoader::Job> TextureLoader::submit(const std::string& path) {
    auto job = std::make_shared<Job>();
    job->path = path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(job);
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
    return job;
}

bool TextureLoader::isDone(const Job& job) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return job.state == Job::State::Done;
}

std::size_t TextureLoader::decodeCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_decoded;
}

void TextureLoader::finishNow(Job& job) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (job.state == Job::State::Queued) {
        job.state = Job::State::Running;  // the loader skips it from now on
        lock.unlock();
        decode(job);
        lock.lock();
        job.state = Job::State::Done;
        ++m_decoded;
        m_finished.notify_all();
        return;
    }
    // The worker has the job, or it is Done already, in which case this returns at once.
    m_finished.wait(lock, [&] { return job.state == Job::State::Done; });
}

void TextureLoader::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        if (m_stop) return;
        std::shared_ptr<Job> job = std::move(m_queue.front());
        m_queue.pop_front();
        if (job->state != Job::State::Queued) continue;  // taken by finishNow
        job->state = Job::State::Running;
        lock.unlock();
        decode(*job);
        lock.lock();
        job->state = Job::State::Done;
        ++m_decoded;
        m_finished.notify_all();
    }
}

void TextureLoader::decode(Job& job) {
    // Read directly: the search-path lookup already happened on the main thread.
    ImageStream stream;
    if (!stream.openFile(job.path)) {
        job.error = stream.error();
        return;
    }
    // Widened before multiplying, so the texel count of a huge picture does not overflow an int.
    if (static_cast<long long>(stream.width()) * stream.height() >= Texture2D::kStreamedTexels) {
        // Its pixels are read when a backend uploads it, band by band (Texture2D).
        job.image.width = stream.width();
        job.image.height = stream.height();
        job.streamed = true;
        job.ok = true;
        return;
    }
    job.ok = stream.readAll(job.image);
    if (!job.ok) job.error = stream.error();
}

}  // namespace engine
