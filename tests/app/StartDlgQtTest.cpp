// The device-type choice in real Qt windows (offscreen): clicks reach the dialog, the
// message box shows with the application's title, and the chosen code comes back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>

#include "app/StartDlg.h"
#include "ui/qt/DialogWindow.h"
#include "ui/qt/QtBackend.h"
#include "ui/ResourceProvider.h"
#include "resources/Resources.h"

namespace kalvio::test {

using namespace app;
namespace {

// Plays steps against whatever window is on top, one step per tick once it is ready.
class Driver {
public:
    using Step = std::function<bool()>;  // true once done; false to try again next tick

    Driver(qt::QtBackend& backend, std::deque<Step> steps) : backend_(backend), steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(20);
    }
    bool Finished() const { return steps_.empty(); }

private:
    void Tick() {
        if (!steps_.empty() && steps_.front()()) steps_.pop_front();
        if (std::chrono::steady_clock::now() > deadline_ && backend_.TopWindow() != nullptr) {
            ADD_FAILURE() << "steps left undone";
            backend_.TopWindow()->Model().EndDialog(-1);
        }
    }

    qt::QtBackend& backend_;
    std::deque<Step> steps_;
    QTimer timer_;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(20);
};

class StartDlgInQt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "app_qt_tests";
        static char* argv[] = {name, nullptr};
        static QApplication application(argc, argv);
        resources::InstallResources();
    }

    Driver::Step Click(int id) {
        return [this, id] {
            qt::DialogWindow* window = backend_.TopWindow();
            if (window == nullptr || QApplication::activeModalWidget() != window) return false;
            auto* button = qobject_cast<QAbstractButton*>(window->ControlWidget(id));
            if (button == nullptr) return false;
            // Clicked from the event loop, not from this tick: a click may open a nested
            // modal loop, and a timer is not re-entered while its tick runs.
            QTimer::singleShot(0, button, &QAbstractButton::click);
            return true;
        };
    }

    Driver::Step AcceptMessage() {
        return [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return false;
            messages_.push_back(box->text().toStdString());
            captions_.push_back(box->windowTitle().toStdString());
            QTimer::singleShot(0, box->button(QMessageBox::Ok), &QAbstractButton::click);
            return true;
        };
    }

    qt::QtBackend backend_;
    std::vector<std::string> messages_, captions_;
};

TEST_F(StartDlgInQt, ApplyWithoutChoiceWarnsThenTheChoiceEndsIt) {
    ui::SetApplicationTitle("Kalvio");
    Driver driver(backend_, {Click(1000), AcceptMessage(), Click(1002), Click(1000)});
    CStartDlg dialog;
    EXPECT_EQ(dialog.RunModal(), kSensorUnit);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(messages_, std::vector<std::string>{"Выберите тип устройства"});
    EXPECT_EQ(captions_, std::vector<std::string>{"Kalvio"});
}

TEST_F(StartDlgInQt, CancelButtonEndsCancelled) {
    Driver driver(backend_, {Click(1003), Click(1001)});
    CStartDlg dialog;
    EXPECT_EQ(dialog.RunModal(), ui::kIdCancel);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace kalvio::test
