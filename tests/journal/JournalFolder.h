#pragma once
#include <gtest/gtest.h>

#include <string>

#include "ReadingsFolder.h"
#include "journal/Journal.h"

namespace kalvio::test {

// A thresholds entry; `n` tells entries apart.
inline journal::Entry SampleEntry(const std::string& time, int n = 0) {
    return {time,
            "адрес 5",
            "/dev/ttyUSB0, 9600",
            "Пороги",
            {{"Порог 1", "10"}, {"Порог 2", "20"}},
            {{"Порог 1", std::to_string(n)}, {"Порог 2", "25.5"}},
            journal::Outcome::Confirmed,
            ""};
}

// A scratch service record.
class JournalFolderTest : public ReadingsFolderTest {
protected:
    journal::Journal record{folder};
};

}  // namespace kalvio::test
