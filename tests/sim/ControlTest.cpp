/*
 * Drives a simulator through its text commands and checks how each reply begins. Expect sends a
 * script's commands in order to one simulator, so what one line sets a later line reads back, and
 * moving a line can change the replies after it. One script talks to a lone sensor unit, the other
 * to an indicator unit with sensor units on its line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/Simulator.h"

namespace kalvio::test {
namespace {

using kalvio::sim::Simulator;

struct Exchange {
    const char* command;
    const char* reply;  // the reply starts with this
};

// rfind with position 0 matches only at the start of the reply, so "error" accepts any wording
// after it and "ok" accepts any values. A mismatch does not stop the script; the message names the
// command that caused it.
void Expect(Simulator& sim, const std::vector<Exchange>& script) {
    for (const auto& e : script) {
        const std::string reply = sim.Control(e.command);
        EXPECT_EQ(reply.rfind(e.reply, 0), 0u) << e.command << " -> " << reply;
    }
}

TEST(ControlLanguage, SensorUnit) {
    auto sim = Simulator::Sensor(1);
    // "015" is read as decimal 15, while "0x40" is read as hexadecimal, 64. Concentration is kept
    // in hundredths, so 19.51 reads back as 1951. Narrowed to 32 bits, 4294967297 would turn into
    // a valid 1 and 4294967300 into exception 4, so these must be refused. The closing status
    // shows that the simulator still answers after the refusals.
    Expect(*sim, {{"", "ok"},
                  {"# a comment", "ok"},
                  {"set 0 015", "ok"},
                  {"get 0 2", "ok 15 40"},
                  {"get 38 3", "error"},
                  {"set 40 1", "error"},
                  {"set 0 65536", "error"},
                  {"set 2 0", "error: an address is 1..247"},
                  {"concentration 19.51", "ok"},
                  {"get 30", "ok 1951"},
                  {"concentration -1", "error"},
                  {"state 0x40", "ok"},
                  {"get 31", "ok 64"},
                  {"state auto", "ok"},
                  {"get 31", "ok 0"},
                  {"adc hold", "ok"},
                  {"set 26 1234", "ok"},
                  {"get 26", "ok 1234"},
                  {"status", "ok\nsensor 1: concentration 19.51 % (constant 19.51), thresholds 15/40, adc 1234/"},
                  {"adc follow", "ok"},
                  {"adc freeze", "error"},
                  {"profile sine 3 1 60", "ok sine 3 1 60"},
                  {"profile wave", "error: profile:"},
                  {"profile path 0 0 5 50 9 50 10 0", "ok path 0 0 5 50 9 50 10 0"},
                  {"fault badcrc every 2", "ok badcrc every 2"},
                  {"fault clear badcrc", "ok"},
                  {"fault clear loud", "error"},
                  {"fault none", "ok"},
                  {"unplug", "error: only a sensor unit on an indicator"},
                  {"unit 1 get 1", "ok 40"},
                  {"unit 2 get 1", "error: no sensor unit at 2"},
                  {"scan", "error: unknown command: scan"},
                  {"help", "ok\ncommands"},
                  // Numbers that would overflow what they are added to or narrowed into.
                  {"get 1 9223372036854775807", "error"},
                  {"get 0 4294967297", "error"},
                  {"unit 4294967297 get 1", "error"},
                  {"fault exception 4294967300", "error"},
                  {"fault split 2 4294967396", "error"},
                  {"profile steps 1e-300 1 2", "error"},
                  {"profile sine 1 2 0.001", "error"},
                  {"profile constant 1e300", "error"},
                  {"profile ramp 0 700 10", "error"},
                  {"status", "ok\nsensor 1: concentration"}});
}

TEST(ControlLanguage, IndicatorUnitAndItsLine) {
    auto sim = Simulator::Indicator({5, 7});
    // A "unit 7" prefix passes the rest of the line to that sensor unit; without it the indicator
    // itself answers, and it has no concentration command. Unit 9 is unknown until "add 9", after
    // which its register 2 holds its address.
    Expect(*sim, {{"get 4", "ok 3"},
                  {"get 100 1", "ok 5"},
                  {"set 800 1", "error"},
                  {"set 4 0", "ok"},
                  {"get 4", "ok 0"},
                  {"unit 7 concentration 30", "ok"},
                  {"unit 7 unplug", "ok"},
                  {"unit 9 plug", "error: no sensor unit at 9"},
                  {"add 9", "ok"},
                  {"unit 9 get 2", "ok 9"},
                  {"add 300", "error"},
                  {"get 1349 9223372036854775807", "error"},
                  {"fault exception 4", "ok exception 4"},
                  {"concentration 5", "error: unknown command for the indicator unit"},
                  {"status", "ok\nindicator 1: 0 entries"}});
    // The 30 set before the unplugging is still in the unit's register as 3000: unplugging leaves
    // the registers alone.
    EXPECT_EQ(sim->Register(30, 7), 3000);
    EXPECT_NE(sim->Status().find("sensor 7 (unplugged)"), std::string::npos);
}

}  // namespace
}  // namespace kalvio::test
