// The string table.
#include "resources/Resources.h"
#include "resources/ids/SharedIds.h"

namespace kalvio::resources {

// Looks a text up by its id in a switch; an id without a case gives an empty string.
std::string StringById(int id) {
    switch (id) {
        case ids::kAboutMenuString: return "&About Kalvio...";
        case ids::kSocketsFailedString: return "Windows sockets initialization failed.";
        default: return {};
    }
}

}  // namespace kalvio::resources
