// The string table.
#include "resources/Resources.h"

namespace kalvio::resources {

std::string StringById(int id) {
    switch (id) {
        case 101: return "&About Kalvio...";
        case 103: return "Windows sockets initialization failed.";
        default: return {};
    }
}

}  // namespace kalvio::resources
