#pragma once

#include <atomic>

// One control value of a preamp or power amp, written by any thread and read by the audio
// thread at block start (and by lifecycle calls while nothing processes).
template <typename T>
class Knob
{
public:
    explicit Knob (T initial = T{}) noexcept
        : value (initial)
    {
    }

    void set (T v) noexcept { value.store (v, std::memory_order_release); }
    T get() const noexcept { return value.load (std::memory_order_acquire); }

private:
    std::atomic<T> value;
};
