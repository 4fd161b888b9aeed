// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

// The one value type shared between threads: any thread may set it and any thread may read
// it without a data race (release on set, acquire on get), and it copies like a plain value,
// so structures that hold it (a program, a control store) stay copyable.
template <typename T>
class SharedValue
{
public:
    SharedValue (T initial = T{}) noexcept
        : value (initial)
    {
    }
    SharedValue (const SharedValue& other) noexcept
        : value (other.get())
    {
    }
    SharedValue& operator= (const SharedValue& other) noexcept
    {
        set (other.get());
        return *this;
    }

    void set (T v) noexcept { value.store (v, std::memory_order_release); }
    T get() const noexcept { return value.load (std::memory_order_acquire); }

private:
    std::atomic<T> value;
};
