#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "LinkSettings.h"
#include "ScriptedFixture.h"
#include "TempFolder.h"
#include "link/Connect1.h"
#include "resources/Resources.h"

namespace kalvio::test {

// The browser's dialogs under the scripted backend, with a folder of names files of the
// test's own; nothing is looked up in the working directory or beside the program.
class BrowserTest : public ScriptedTest {
protected:
    BrowserTest() {
        resources::InstallResources();
        RemoveSettings();
        link::RegisterBase = 0;
    }
    ~BrowserTest() override { link::RegisterBase = 0; }
    void WriteNames(const std::string& file, const std::string& bytes) const {
        std::ofstream(names / file, std::ios::binary) << bytes;
    }
    // The names file shipped with the tool.
    void UseShippedNames(const std::string& file) const {
        std::filesystem::copy_file(std::filesystem::path(KALVIO_DATA_DIR) / file, names / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    TempFolder namesFolder{"names"};
    std::filesystem::path names = namesFolder.Path();
};

}  // namespace kalvio::test
