/*
 * Shows a run of registers in a list and keeps its values fresh from a worker thread. Read checks
 * the two fields, publishes the run in run_ and fills the rows with numbers and names; ReaderLoop
 * copies run_, asks the link for the values and passes them to ShowValues. The window and the
 * reader share run_ and the rows, both under runMutex_.
 */
#include "registers/ReadRegister.h"

#include <string>

#include "platform/MessageSink.h"
#include "platform/Sleeper.h"
#include "registers/RegisterNames.h"
#include "registers/WriteRegister.h"
#include "resources/Resources.h"
#include "resources/ids/RegisterReaderIds.h"

namespace kalvio::registers {

using namespace ids::register_reader;

namespace {
constexpr std::size_t kFieldChars = 39;
}  // namespace

CReadRegister::CReadRegister(link::CConnect* link, int consoleMode)
    : Dialog(resources::DialogTemplateById(kTemplate)),
      nameFolders(DefaultNameFolders()),
      link_(link),
      consoleMode_(consoleMode),
      space_(SpaceOf(consoleMode)) {}

void CReadRegister::OnInitDialog() {
    const int width = ControlRect(kList).Width();
    // The shares of 1/8, 5/8 and 1/4 fill the list: 800 wide gives 100, 500 and 200. Read fills
    // columns 0 and 1, ShowValues column 2.
    SetColumns(kList, {{"Номер регистра", width / 8}, {"Название регистра", 5 * width / 8}, {"Значение", width / 4}});
    SetText(kFirstField, "1");
    SetText(kCountField, "10");
}

void CReadRegister::OnPaint() { SetFocus(kFirstField); }

void CReadRegister::OnCommand(int id) {
    if (id == kRead) Read();
    if (id == kWrite) {
        // The writer gets the same link and console mode, so its registers are taken in the same
        // mode as the ones listed here.
        CWriteRegister writer(link_, consoleMode_);
        writer.record = record;
        writer.RunModal();
    }
    if (id == kExit) Exit();
}

void CReadRegister::OnCancel() { Exit(); }

void CReadRegister::Exit() {
    // A reader that outlives its bound has told the user; the window stays for another try.
    if (!reader_.Stop()) return;
    EndDialog(0);
}

void CReadRegister::Read() {
    const int start = FieldInteger(kFirstField, kFieldChars);
    const int count = FieldInteger(kCountField, kFieldChars);
    // Both numbers saturate, so the sum below cannot overflow.
    const char* refusal = start < 1                                                     ? kStartBelowOne
                          : start > space_.lastRegister                                 ? kNoSuchRegister
                          : count < 1                                                   ? kCountBelowOne
                          : count > space_.mostPerRead                                  ? kTooMany
                          : static_cast<long long>(start) + count > space_.lastRegister ? kRunOutside
                                                                                        : nullptr;
    // A refusal comes before anything is changed, so the run already shown stays and goes on being
    // read.
    if (refusal) {
        platform::ShowMessage(refusal);
        return;
    }
    {
        // The run and its rows change together: a reading of the old run is dropped.
        std::lock_guard lock(runMutex_);
        // The generation grows even when start and count are the same, since the rows are rebuilt
        // either way.
        run_ = {start, count, run_.generation + 1};
        DeleteAllRows(kList);
    }
    const auto names = LoadRegisterNames(nameFolders, space_.namesFile, start, count);
    if (!names) {
        platform::ShowMessage(kNoNamesFile);
        return;
    }
    {
        std::lock_guard lock(runMutex_);
        for (int k = 0; k < count; ++k) {
            InsertRow(kList, k, std::to_string(start + k));
            SetCell(kList, k, 1, (*names)[static_cast<std::size_t>(k)]);
        }
    }
    // A reader already at work needs no restart: it copies run_ on each turn and so picks up the
    // new run by itself.
    if (!reader_.Active()) reader_.Start([this](const std::atomic<bool>& running) { ReaderLoop(running); });
}

void CReadRegister::ReaderLoop(const std::atomic<bool>& running) {
    while (running) {
        Run run;
        {
            std::lock_guard lock(runMutex_);
            // Working on a copy frees the lock during the exchange on the link, so the window can
            // change the run meanwhile.
            run = run_;
        }
        link::FrameBuffer reply{};
        // Without a link or after a failed read the values shown stay as they are, and the next
        // turn tries again.
        if (link_ && link_->ReadRegisters(HoldingRegister(run.start, consoleMode_), run.count, reply))
            ShowValues(run, reply);
        if (running) platform::SleepFor(kPause);
    }
}

void CReadRegister::ShowValues(const Run& run, const link::FrameBuffer& reply) {
    std::lock_guard lock(runMutex_);
    // If the request went out for generation 4 and the user has since pressed Read, run_ holds 5
    // and the reply is dropped. The lock stays held to the end, so the rows cannot be replaced
    // halfway through.
    if (run.generation != run_.generation) return;
    for (int k = 0; k < run.count; ++k) SetCell(kList, k, 2, std::to_string(link::ReplyWord(reply, k)));
}

}  // namespace kalvio::registers
