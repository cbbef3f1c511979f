#include "platform/Cp1251.h"

#include <cerrno>
#include <iconv.h>

namespace kalvio::platform {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// One converter per call: iconv state is not shared between threads.
class Converter {
public:
    Converter() : cd_(iconv_open("UTF-8", "CP1251")) {}
    ~Converter() {
        if (Ready()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Ready() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle() const { return cd_; }

private:
    iconv_t cd_;
};

}  // namespace

std::string Cp1251ToUtf8(std::string_view text) {
    Converter converter;
    std::string out;
    if (!converter.Ready()) {
        // Without the converter only ASCII can be trusted.
        for (unsigned char c : text) out += c < 0x80 ? std::string(1, static_cast<char>(c)) : kReplacement;
        return out;
    }
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
        char* at = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(converter.Handle(), &in, &inLeft, &at, &outLeft);
        out.append(buffer, static_cast<std::size_t>(at - buffer));
        if (done != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // An undefined byte (or anything else the converter refuses): replace it, go on.
        out += kReplacement;
        ++in;
        --inLeft;
    }
    return out;
}

}  // namespace kalvio::platform
