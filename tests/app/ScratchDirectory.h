/*
 * Moves the process into a temporary folder for the length of a test, so relative names resolve
 * there; a derived fixture with its own SetUp or TearDown has to call these.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"

namespace kalvio::test {

// Runs each test in an empty working directory of its own.
class InScratchDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.empty());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    // Runs before the members are destroyed, so the process has left the folder before scratch_
    // goes.
    void TearDown() override { std::filesystem::current_path(previous_); }
    static void Touch(const std::filesystem::path& path, const std::string& content = "x") {
        std::ofstream(path) << content;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Declared before dir_, which is initialised from it.
    TempFolder scratch_{"help"};
    const std::filesystem::path dir_ = scratch_.Path();
    std::filesystem::path previous_;
};

}  // namespace kalvio::test
