#pragma once
// A number or flag that two threads touch: an atomic that can still be copied with its
// record, so a record can be reset to its start values or copied whole under its lock.
#include <atomic>

template <typename T>
struct SharedValue : std::atomic<T> {
    SharedValue() noexcept : std::atomic<T>(T{}) {}
    constexpr SharedValue(T value) noexcept : std::atomic<T>(value) {}
    SharedValue(const SharedValue& other) noexcept : std::atomic<T>(other.load()) {}
    SharedValue& operator=(const SharedValue& other) noexcept {
        this->store(other.load());
        return *this;
    }
    SharedValue& operator=(T value) noexcept {
        this->store(value);
        return *this;
    }
};
