#include "gui/panels/ImpulseFileProbe.h"

#include "dsp/irloader/WavFileReader.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

namespace Torvel
{
ImpulseFileProbe::Verdict ImpulseFileProbe::checkNow (const std::string& utf8Path)
{
    if (utf8Path.empty())
        return noFile;
    const auto fsPath = std::filesystem::u8path (utf8Path);
    std::error_code error;
    const auto status = std::filesystem::status (fsPath, error);
    if (!std::filesystem::exists (status) || std::filesystem::is_directory (status))
        return noFile;
    if (!std::filesystem::is_regular_file (status))
        return refused;
    const auto size = std::filesystem::file_size (fsPath, error);
    if (error)
        return refused;

    std::ifstream file (fsPath, std::ios::binary);
    if (!file.is_open())
        return refused;
    std::string head ((size_t) std::min<std::uintmax_t> (size, (std::uintmax_t) maxHeaderBytes), '\0');
    file.read (head.data(), (std::streamsize) head.size());
    head.resize ((size_t) std::max<std::streamsize> (0, file.gcount()));

    std::istringstream stream (std::move (head), std::ios::binary);
    WavFileReader reader;
    return reader.probe (stream) ? accepted : refused;
}

ImpulseFileProbe::Verdict ImpulseFileProbe::check (const juce::String& path, int timeLimitMs)
{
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
        worker.join();
        return shared->verdict;
    }
    // Stuck in the file system: let it finish on its own; it only touches the shared state.
    worker.detach();
    return timedOut;
}
} // namespace Torvel
