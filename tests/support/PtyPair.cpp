/*
 * Opens a pseudo-terminal in raw mode and holds both ends as descriptors until destruction or, for
 * the master, until CloseMaster.
 */
#include "PtyPair.h"

#include <fcntl.h>
#include <stdexcept>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace kalvio::test {

PtyPair::PtyPair() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
    slavePath_ = ::ptsname(master_);
    // Raw on the master side too, so bytes pass unchanged in both directions.
    termios tio{};
    ::tcgetattr(master_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(master_, TCSANOW, &tio);
    // On Linux, reads on the master fail with EIO once the last slave descriptor is closed; this
    // one prevents that.
    slaveKeeper_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveKeeper_ >= 0) {
        ::tcgetattr(slaveKeeper_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(slaveKeeper_, TCSANOW, &tio);
    }
}

PtyPair::~PtyPair() {
    CloseMaster();
    if (slaveKeeper_ >= 0) ::close(slaveKeeper_);
}

void PtyPair::CloseMaster() {
    if (master_ >= 0) ::close(master_);
    // Keeps the destructor from closing the same number again, which may by then belong to another
    // file.
    master_ = -1;
}

}  // namespace kalvio::test
