// Values handed from one thread to another in turn, at most room of them in hand. A thread
// that finds no value spins some tens of microseconds, for one nearly ready, then sleeps on a
// condition, leaving the processor to whatever else is to run; one that finds no room sleeps.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace kvx::solver {

template <class T> class Handoff {
  public:
    explicit Handoff(std::size_t room) : room_(room) {}
    Handoff(const Handoff&) = delete;
    Handoff& operator=(const Handoff&) = delete;

    // The value handed on once there is room; false (the value dropped) once stopped.
    bool Push(T value) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || values_.size() < room_; });
        if (stopped_) return false;
        values_.push_back(std::move(value));
        count_ = values_.size();
        lock.unlock();
        changed_.notify_all();
        return true;
    }
    // The next value; none once closed and every value taken, or once stopped.
    std::optional<T> Pop() {
        for (unsigned i = 0; i < kSpins && count_ == 0 && !ended_; ++i)
            CpuRelax();
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return stopped_ || closed_ || !values_.empty(); });
        if (stopped_ || values_.empty()) return std::nullopt;
        std::optional<T> value(std::move(values_.front()));
        values_.pop_front();
        count_ = values_.size();
        lock.unlock();
        changed_.notify_all();
        return value;
    }
    // No more values are pushed.
    void Close() { End(closed_); }
    // Push and Pop return at once, and the values in hand are dropped.
    void Stop() {
        End(stopped_);
        const std::lock_guard<std::mutex> lock(mutex_);
        values_.clear();
        count_ = 0;
    }

  private:
    // Some tens of microseconds of spinning.
    static constexpr unsigned kSpins = 2048;
    static void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    void End(bool& flag) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            flag = true;
            ended_ = true;
        }
        changed_.notify_all();
    }
    const std::size_t room_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<T> values_;
    bool closed_ = false, stopped_ = false;
    // values_.size() and closed_ || stopped_, read without the lock while spinning.
    std::atomic<std::size_t> count_{0};
    std::atomic<bool> ended_{false};
};

} // namespace kvx::solver
