// One failure, one box: a notice already on screen is not stacked on itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <ostream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/MessageSink.h"

namespace kalvio::test {
namespace {

using namespace std::chrono_literals;
using platform::MessageAnswer;
using platform::MessageButtons;

// Keeps each box open until the test closes it, as a user who has not answered yet.
class OpenBoxes : public platform::MessageSink {
public:
    OpenBoxes() : previous_(platform::InstallMessageSink(this)) {}
    ~OpenBoxes() override { platform::InstallMessageSink(previous_); }

    MessageAnswer Show(const std::string& text, MessageButtons, platform::MessageKind) override {
        std::unique_lock lock(mutex_);
        shown_.push_back(text);
        changed_.notify_all();
        changed_.wait(lock, [this] { return closed_; });
        return MessageAnswer::Ok;
    }
    bool WaitShown(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return shown_.size() >= count; });
    }
    void CloseAll() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> Shown() {
        const std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    platform::MessageSink* previous_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> shown_;
    bool closed_ = false;
};

struct SecondBox {
    friend std::ostream& operator<<(std::ostream& out, const SecondBox& box) { return out << box.name; }
    const char* name;
    std::string text;
    MessageButtons buttons;
    bool shown;  // a box of its own, beside the first
};

class StackedBoxes : public ::testing::TestWithParam<SecondBox> {};

// The poll's "Устройство не подключено" is open when the dialog's exchange fails too.
TEST_P(StackedBoxes, ASecondAskWhileTheFirstIsOpen) {
    const std::string first = "Устройство не подключено";
    OpenBoxes boxes;
    auto poll = std::async(std::launch::async, [&] { return platform::ShowMessage(first); });
    ASSERT_TRUE(boxes.WaitShown(1));
    auto dialog =
        std::async(std::launch::async, [&] { return platform::ShowMessage(GetParam().text, GetParam().buttons); });
    if (GetParam().shown) {
        EXPECT_TRUE(boxes.WaitShown(2));
    } else {
        // answered at once, with nothing on screen of its own
        EXPECT_EQ(dialog.wait_for(10s), std::future_status::ready);
    }
    boxes.CloseAll();
    EXPECT_EQ(poll.get(), MessageAnswer::Ok);
    EXPECT_EQ(dialog.get(), MessageAnswer::Ok);
    EXPECT_EQ(boxes.Shown().size(), GetParam().shown ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Asks, StackedBoxes,
    ::testing::Values(SecondBox{"TheSameNotice", "Устройство не подключено", MessageButtons::Ok, false},
                      SecondBox{"AnotherNotice", "Устройство не отвечает", MessageButtons::Ok, true},
                      SecondBox{"AQuestionWithTheSameText", "Устройство не подключено", MessageButtons::OkCancel,
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

// A failure after the box of the last one was answered is a failure of its own.
TEST(MessageSinkTest, TheSameNoticeAfterTheFirstClosedIsShownAgain) {
    OpenBoxes boxes;
    boxes.CloseAll();
    platform::ShowMessage("Устройство не подключено");
    platform::ShowMessage("Устройство не подключено");
    EXPECT_EQ(boxes.Shown().size(), 2u);
}

}  // namespace
}  // namespace kalvio::test
