#pragma once
// The finger's heights of the last frames, oldest first: at most 60, kept in fixed storage so
// holding the finger allocates nothing.
#include <array>
#include <cstddef>

class HeightQueue {
public:
    static constexpr int kCapacity = 60;
    int Count() const { return count_; }
    // Appends a height; the oldest goes when 60 are held.
    void Enqueue(float y) {
        if (count_ == kCapacity) Dequeue();
        items_[std::size_t((head_ + count_) % kCapacity)] = y;
        ++count_;
    }
    // The oldest height, taken out. Only with Count() > 0.
    float Dequeue() {
        float y = items_[std::size_t(head_)];
        head_ = (head_ + 1) % kCapacity;
        --count_;
        return y;
    }
    void Clear() { head_ = count_ = 0; }

    // The swipe-up test: takes heights from the oldest on; at the first one lying more than
    // `rise` below `last` (the finger has risen that much since), the queue is emptied and
    // true returned. Otherwise the queue ends empty and false is returned.
    bool TakeSwipe(float last, float rise) {
        while (count_ > 0) {
            if (Dequeue() - last < -rise) {
                Clear();
                return true;
            }
        }
        return false;
    }

private:
    std::array<float, kCapacity> items_{};
    int head_ = 0, count_ = 0;
};
