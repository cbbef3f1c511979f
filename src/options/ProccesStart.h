#pragma once
#include <atomic>

#include "link/LinkFwd.h"

namespace kalvio::options {

using link::CConnect;

// A background job of the progress dialog: one step per value of its list. A job
// borrows the console's link and never closes or destroys it.
class CProccesStart {
public:
    virtual ~CProccesStart() = default;
    virtual void Run(int /*value*/) {}
    // True once a step was not taken by the unit; the steps after it still run.
    bool Failed() const { return failed_.load(); }

    CConnect* link = nullptr;

protected:
    void Fail() { failed_ = true; }

private:
    std::atomic<bool> failed_{false};
};

// Waits one second per step: the reopen delay of a link, shown as it runs out.
class CProccesWait : public CProccesStart {
public:
    void Run(int value) override;
};

// Loads one configuration entry into an indicator unit per step; the entry for the
// new-unit address comes last and ends the load.
class CProccesConfig : public CProccesStart {
public:
    // Announces the load (command 6); non-zero when the unit took it.
    int Start();
    void Run(int id) override;

    int count = 0;  // the steps of the load

private:
    // Ends the load (command 3) and reads the entries back until the first empty one.
    void Check();
};

}  // namespace kalvio::options
