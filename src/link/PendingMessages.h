#pragma once
#include <string>
#include <vector>

namespace kalvio::link {

// Failure texts found while a link's lock is held, shown once it is released: a message
// box waits for the user, and no other thread may queue behind the line meanwhile.
// Declare it before the lock guard so it is destroyed, and shows, after the unlock.
class PendingMessages {
public:
    PendingMessages() = default;
    PendingMessages(const PendingMessages&) = delete;
    PendingMessages& operator=(const PendingMessages&) = delete;
    ~PendingMessages() { ShowAll(); }

    void Add(std::string text) { texts_.push_back(std::move(text)); }
    bool Empty() const { return texts_.empty(); }
    void ShowAll();

private:
    std::vector<std::string> texts_;
};

}  // namespace kalvio::link
