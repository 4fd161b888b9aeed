// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/panels/ImpulseFileProbe.h"

#include "dsp/common/RegularFile.h"
#include "dsp/irloader/WavFileReader.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace Torvel
{
ImpulseFileProbe::Verdict ImpulseFileProbe::checkNow (const std::string& utf8Path)
{
    // An empty path is noFile without any open attempt.
    if (utf8Path.empty())
        return noFile;
    // Opened once without waiting; a FIFO or device is refused on the descriptor.
    RegularFile file;
    switch (file.open (utf8Path.c_str()))
    {
        case RegularFile::Status::ok:
            break;
        case RegularFile::Status::notFound:
            return noFile;
        default:
            // For other open failures, a folder counts as no file and anything else is refused.
            return std::filesystem::is_directory (std::filesystem::u8path (utf8Path)) ? noFile : refused;
    }
    // The buffer is at most maxHeaderBytes: a 1000-byte file gets 1000 bytes. Reads repeat until
    // the buffer is full, the end is reached or a read fails, and the buffer is then cut to what
    // arrived.
    std::string head ((size_t) std::min<uint64_t> (file.size(), (uint64_t) maxHeaderBytes), '\0');
    size_t filled = 0;
    while (filled < head.size())
    {
        const auto got = file.readAt (filled, head.data() + filled, head.size() - filled);
        if (got <= 0)
            break;
        filled += (size_t) got;
    }
    head.resize (filled);

    // The reader probes only the header copy held in memory, never the file.
    std::istringstream stream (std::move (head), std::ios::binary);
    WavFileReader reader;
    return reader.probe (stream) ? accepted : refused;
}

ImpulseFileProbe::Verdict ImpulseFileProbe::check (const juce::String& path, int timeLimitMs)
{
    // Both threads own the state through the shared_ptr, so a detached worker still writes to live
    // memory after check has returned.
    struct Shared
    {
        std::mutex lock;
        std::condition_variable finished;
        bool done = false;
        Verdict verdict = timedOut;
    };
    auto shared = std::make_shared<Shared>();
    std::thread worker (
        [shared, utf8 = path.toStdString()]
        {
            const auto verdict = checkNow (utf8);
            const std::lock_guard<std::mutex> guard (shared->lock);
            shared->verdict = verdict;
            shared->done = true;
            shared->finished.notify_all();
        });

    std::unique_lock<std::mutex> guard (shared->lock);
    const bool done = shared->finished.wait_for (
        guard, std::chrono::milliseconds (juce::jmax (0, timeLimitMs)), [&] { return shared->done; });
    guard.unlock();
    if (done)
    {
        // Joined only once done is set, so the join returns at once.
        worker.join();
        return shared->verdict;
    }
    // Stuck in the file system: let it finish on its own; it only touches the shared state.
    worker.detach();
    return timedOut;
}
} // namespace Torvel
