// One QApplication for the whole test program, on the main thread, created after the
// shared test main has isolated the run (offscreen platform, private settings).
#include <QApplication>
#include <gtest/gtest.h>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = new QApplication(argc_, argv_); }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    int argc_ = 1;
    char name_[16] = "kalvio-qt-test";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
