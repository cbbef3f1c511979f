// Writes the program's icon as a Windows icon file, drawn at each size (not scaled), for
// the Windows program's resources.
#include <cstdio>
#include <fstream>
#include <vector>

#include "resources/IconFile.h"
#include "resources/Resources.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: kalvio-ico <file.ico>\n", stderr);
        return 2;
    }
    std::vector<kalvio::ui::Image> images;
    for (int size : kalvio::resources::kApplicationIconSizes)
        images.push_back(kalvio::resources::ApplicationIcon(size));
    const std::string bytes = kalvio::resources::WindowsIconFile(images);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "kalvio-ico: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
