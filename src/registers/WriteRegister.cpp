/*
 * Lets the user type a register number and a value, checks both, and sends a single register write
 * to the unit. OnCommand leads to Write(), which turns bad input away before any exchange begins
 * and then hands the work to traffic_. That work writes the register, records the result in the
 * journal and tells the user how it went, in that order.
 */
#include "registers/WriteRegister.h"

#include <cstdint>
#include <string>

#include "link/HeldReport.h"
#include "link/LinkMessages.h"
#include "platform/MessageSink.h"
#include "registers/RegisterSpace.h"
#include "resources/Resources.h"
#include "resources/ids/RegisterWriterIds.h"

namespace kalvio::registers {

using namespace ids::register_writer;

namespace {
constexpr std::size_t kFieldChars = 39;
}  // namespace

CWriteRegister::CWriteRegister(link::CConnect* link, int consoleMode)
    : Dialog(resources::DialogTemplateById(kTemplate)), link_(link), consoleMode_(consoleMode) {}

void CWriteRegister::OnInitDialog() {
    SetText(kRegisterField, "1");
    SetText(kValueField, "1");
}

void CWriteRegister::OnCommand(int id) {
    // While an exchange runs both buttons are ignored, so no second write starts and Exit cannot
    // end the dialog under work that still uses its members.
    if (traffic_.Running()) return;
    if (id == kWrite) Write();
    if (id == kExit) EndDialog(0);
}

void CWriteRegister::Write() {
    const int number = FieldInteger(kRegisterField, kFieldChars);
    // Saturated, so no typed number wraps into a register's range ("-65535" is no 1).
    const int value = FieldInteger(kValueField, kFieldChars);
    // The first refusal that fits wins: number 0 with value 70000 reports only the register.
    // Passing these tests also keeps the cast to 16 bits below within -32768 to 65500.
    const char* refusal = number < 1                                    ? kRegisterBelowOne
                          : number > SpaceOf(consoleMode_).lastRegister ? kNoSuchRegister
                          : value > kMaxValue                           ? kValueTooLarge
                          : value < kMinValue                           ? kValueTooSmall
                                                                        : nullptr;
    if (refusal) {
        platform::ShowMessage(refusal);
        return;
    }
    if (!link_) return;
    // Negative values travel as their 16-bit two's complement: -1 is 65535.
    const auto word = static_cast<std::uint16_t>(value);
    const int holding = HoldingRegister(number, consoleMode_);
    const journal::Change change{kProcedure, {}, {{kValueName + std::to_string(number), std::to_string(value)}}};
    // The number, word and journal entry are captured by value, so the work does not depend on
    // Write()'s locals.
    traffic_.Start([this, holding, word, change] {
        // WriteRegisters succeeds only on the unit's echo: a failed preparation step or an
        // exception reply is a failure.
        int written = 0;
        {
            // The report must be alive during the write and while the journal line asks it for the
            // reason; the inner block ends it before a message is shown.
            const link::HeldReport report;
            written = link_->WriteRegisters(holding, 1, &word);
            journal::RecordChange(record, change, written != 0, report.WhyOr(link::link_text::kNotWritten));
        }
        if (written)
            platform::ShowInformation(kWritten);
        else
            platform::ShowMessage(link::link_text::kNotWritten);
    });
}

}  // namespace kalvio::registers
