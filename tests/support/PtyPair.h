#pragma once
#include <string>

namespace kalvio::test {

// A pseudo-terminal pair: the link opens SlavePath() like a serial device, the test
// plays the unit on the master side.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    int MasterFd() const { return master_; }
    // Closes the master side, as when a USB adapter is pulled.
    void CloseMaster();

private:
    int master_ = -1;
    int slaveKeeper_ = -1;  // keeps the slave side alive between opens
    std::string slavePath_;
};

}  // namespace kalvio::test
