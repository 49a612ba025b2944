#pragma once
// Inside the runtime only: the drawing threads, kept for the program's life and woken for
// each run of tasks.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace rt::detail {

// A short wait while spinning on another thread's progress.
inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Threads that wait for a run, take its tasks one at a time while any is left, and wait
// again. The thread that starts a run takes tasks too and returns once every task is done, not
// waiting for threads that woke too late to find one: on a busy machine a thread may be
// descheduled for a while, and the others then do its share.
class TaskPool {
public:
    ~TaskPool() { stop(); }
    // Runs tasks 0..count-1 with task(thread, index), on this thread (0) and up to
    // threads - 1 others (1..); returns when all are done.
    void run(int threads, int count, void (*task)(int, int)) {
        if (count <= 0) return;
        if (threads <= 1 || count == 1) {
            for (int i = 0; i < count; ++i) task(0, i);
            return;
        }
        launch(threads, count, task);
        join();
    }
    // Starts tasks 0..count-1 on up to threads - 1 other threads and returns at once.
    void launch(int threads, int count, void (*task)(int, int)) {
        if (static_cast<int>(threads_.size()) != threads - 1) start(threads - 1);
        task_ = task;
        count_ = count;
        done_.store(0, std::memory_order_relaxed);
        {
            std::lock_guard<std::mutex> l(m_);
            launched_ = (gen_.load(std::memory_order_relaxed) + 1) & kGenMask;
            ticket_.store(launched_ << 40 | uint64_t(count) << 20, std::memory_order_release);
            gen_.store(launched_, std::memory_order_release);
        }
        cv_.notify_all();
    }
    // Takes on this thread the launched tasks no other has taken, and returns when all are done.
    void join() {
        take(0, launched_);
        for (int spins = 0; done_.load(std::memory_order_acquire) != count_; ++spins)
            if (spins < 4096) relax();
            else std::this_thread::yield();
    }
    // This thread and the others the pool holds now.
    int size() const { return static_cast<int>(threads_.size()) + 1; }
    void stop() {
        {
            std::lock_guard<std::mutex> l(m_);
            quit_ = true;
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
        threads_.clear();
        quit_ = false;
    }

private:
    static constexpr uint64_t kGenMask = (uint64_t(1) << 24) - 1;
    static constexpr uint64_t kField = (uint64_t(1) << 20) - 1;

    // The ticket holds the run's generation, its task count and the next task: a thread can
    // only take a task of the run it woke for, and none past its last.
    int claim(uint64_t gen) {
        uint64_t t = ticket_.load(std::memory_order_acquire);
        for (;;) {
            if ((t >> 40) != gen || (t & kField) >= ((t >> 20) & kField)) return -1;
            if (ticket_.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel, std::memory_order_acquire))
                return static_cast<int>(t & kField);
        }
    }
    void take(int self, uint64_t gen) {
        for (int i; (i = claim(gen)) >= 0;) {
            task_(self, i);
            done_.fetch_add(1, std::memory_order_acq_rel);
        }
    }
    void start(int workers) {
        stop();
        threads_.reserve(static_cast<size_t>(workers));
        // Each thread waits for the run after this one (it may start after that run is out).
        const uint64_t now = gen_.load(std::memory_order_relaxed);
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this, i, now] { loop(i + 1, now); });
    }
    void loop(int self, uint64_t seen) {
        for (;;) {
            // A frame's passes come in quick succession: wait a moment awake, then asleep.
            for (int k = 0; k < 2000 && gen_.load(std::memory_order_acquire) == seen; ++k) relax();
            if (gen_.load(std::memory_order_acquire) == seen) {
                std::unique_lock<std::mutex> l(m_);
                cv_.wait(l, [&] { return quit_ || gen_.load(std::memory_order_acquire) != seen; });
                if (quit_) return;
            }
            seen = gen_.load(std::memory_order_acquire);
            take(self, seen);
        }
    }

    std::vector<std::thread> threads_;
    std::mutex m_;
    std::condition_variable cv_;
    std::atomic<uint64_t> gen_{0};
    std::atomic<uint64_t> ticket_{0};
    std::atomic<int> done_{0};
    void (*task_)(int, int) = nullptr;
    int count_ = 0;
    uint64_t launched_ = 0;
    bool quit_ = false;
};

}  // namespace rt::detail
