// kalvio-passwd: sets the adjustment-mode password. The new password, a whole number,
// is read from the first line of standard input, so it never shows in a process list.
#include <iostream>
#include <string>

#include "service/AdjustmentPassword.h"

namespace {
// What ParseNewPassword accepts, said once for the usage and the refusal.
constexpr const char* kWhatAPasswordIs = "a whole number other than 0, from -2147483647 to 2147483646";
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::cerr << "usage: " << argv[0] << " < file-with-new-password\n"
                  << "Reads the new adjustment-mode password (" << kWhatAPasswordIs << ") from standard input.\n";
        return 2;
    }
    std::string line;
    if (!std::getline(std::cin, line)) {
        std::cerr << "kalvio-passwd: no password given\n";
        return 2;
    }
    const auto password = kalvio::service::ParseNewPassword(line);
    if (!password) {
        std::cerr << "kalvio-passwd: the password must be " << kWhatAPasswordIs << '\n';
        return 2;
    }
    if (const auto result = kalvio::service::StoreAdjustmentPassword(*password); !result) {
        std::cerr << "kalvio-passwd: the password was not changed: " << kalvio::platform::Describe(result) << '\n';
        return 1;
    }
    std::cout << "kalvio-passwd: adjustment-mode password changed\n";
    return 0;
}
