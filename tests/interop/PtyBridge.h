#pragma once
#include <atomic>
#include <thread>

#include "PtyPair.h"

namespace kalvio::test {

// Two pseudo-terminals joined back to back, like a null-modem cable: what is written to
// one end's device comes out of the other's, garbled as a real cable would garble it
// when the two ends are set to different speeds. Lets two programs that each open a
// serial device by path talk to each other.
class PtyBridge {
public:
    PtyBridge();
    ~PtyBridge();
    const std::string& EndA() const { return a_.SlavePath(); }
    const std::string& EndB() const { return b_.SlavePath(); }

private:
    PtyPair a_, b_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace kalvio::test
