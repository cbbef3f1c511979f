/*
 * Runs register reads and writes as locked exchanges and turns their outcomes into texts for the
 * user and reasons for the record. ReadRegisters and WriteRegisters take the lock, let the
 * transport open itself, then call its step under the lock; Report translates the result. A
 * transport overrides the steps, while the base versions let a bare CConnect act as a link that
 * does nothing. The command helpers and the stored write are sequences of WriteRegisters calls,
 * each an exchange of its own.
 */
#include "link/Connect1.h"

#include "link/HeldReport.h"
#include "link/LinkMessages.h"
#include "link/PendingMessages.h"

namespace kalvio::link {

int CConnect::ReadRegisters(int first, int count, FrameBuffer& reply) {
    // Declared before the guard, so it is destroyed after the guard has released its hold on the
    // mutex; swapped, its destructor would run with the link still locked.
    PendingMessages messages;
    std::lock_guard lock(lock_);
    OpenIfClosed(messages);
    return Read(first, count, reply, messages) ? 1 : 0;
}

int CConnect::WriteRegisters(int first, int count, const std::uint16_t* values) {
    PendingMessages messages;
    // One hold covers both the preparation and the write, so no other thread's exchange on this
    // link can come between them.
    std::lock_guard lock(lock_);
    OpenIfClosed(messages);
    // A failed preparation means the requested write was never sent: that is a failure.
    if (DeviceMode() == kDirectMode && !PrepareWrite(messages)) return 0;
    return Write(first, count, values, messages) ? 1 : 0;
}

void CConnect::Report(Outcome outcome, PendingMessages& messages, bool shown) const {
    if (outcome == Outcome::Valid) return;
    if (outcome == Outcome::PortLost) {
        // An adapter, not a unit: the text that names the missing port.
        const std::string text = link_text::PortMissing(lostPort_);
        if (shown) messages.Add(text);
        HeldReport::NoteFailure(text);
        return;
    }
    // A refusal is shown as before; the service record tells it from a line fault.
    if (shown) {
        if (outcome == Outcome::Echoed)
            messages.Add(std::string(link_text::kNoLink) + "\n" + link_text::kAdapterEchoes);
        else
            messages.Add(outcome == Outcome::Silent ? link_text::kNotConnected : link_text::kNoLink);
    }
    // An echoed request is noted as a bad reply. The refusal code is used for Refused alone,
    // because refusalCode_ keeps the value of an earlier refusal through later exchanges.
    HeldReport::NoteFailure(outcome == Outcome::Silent    ? link_text::kNoReply
                            : outcome == Outcome::Refused ? link_text::Refusal(refusalCode_)
                                                          : link_text::kBadReply);
}

bool CConnect::Read(int first, int count, FrameBuffer& reply, PendingMessages& messages) {
    const Outcome outcome = ReadUnderLock(first, count, reply);
    Report(outcome, messages, ReportsReadFailures());
    return outcome == Outcome::Valid;
}

bool CConnect::Write(int first, int count, const std::uint16_t* values, PendingMessages& messages) {
    const Outcome outcome = WriteUnderLock(first, count, values);
    Report(outcome, messages, true);
    return outcome == Outcome::Valid;
}

// Uses the private Read and Write: going through WriteRegisters would enter this preparation again
// in direct mode, and the recursive lock would not stop it.
bool CConnect::PrepareWrite(PendingMessages& messages) {
    FrameBuffer reply{};
    if (!Read(kPrepareSourceRegister, 1, reply, messages)) return false;
    const std::uint16_t value = ReplyWord(reply, 0);
    return Write(kPrepareTargetRegister, 1, &value, messages);
}

void CConnect::OpenIfClosed(PendingMessages&) {}
// Valid without touching the buffer, so callers that zero their reply first read zeros from it.
CConnect::Outcome CConnect::ReadUnderLock(int, int, FrameBuffer&) { return Outcome::Valid; }
CConnect::Outcome CConnect::WriteUnderLock(int, int, const std::uint16_t*) { return Outcome::Valid; }

int CConnect::Close() { return 0; }
int CConnect::ReopenDelay() { return 0; }
int CConnect::IsOpen() { return 0; }
int CConnect::DeviceMode() { return 0; }
int CConnect::ReadTenRegisters(int, std::uint16_t*) { return 0; }

int CConnect::ReadTenThroughLink(int first, std::uint16_t words[10]) {
    FrameBuffer reply{};
    // On a failed read the caller's words keep what they held.
    if (!ReadRegisters(first, 10, reply)) return 0;
    for (int i = 0; i < 10; ++i) words[i] = ReplyWord(reply, i);
    return 1;
}

int CConnect::SendCommand(std::uint16_t value) {
    // With RegisterBase at 800 the command goes to register 834.
    return WriteRegisters(RegisterBase + kCommandRegister, 1, &value) ? 1 : 0;
}

// Stops at the first value that fails; an empty list counts as success.
int CConnect::SendCommands(std::span<const std::uint16_t> values, CommandRegister target) {
    for (const std::uint16_t value : values) {
        const int sent = target == CommandRegister::Sensor ? SendCommand(value) : WriteRegister21(value);
        if (!sent) return 0;
    }
    return 1;
}

int CConnect::WriteAndStore(int first, int count, const std::uint16_t* values) {
    // `first` is the unit's own register number: 10 with a base of 800 becomes 810. SendCommand
    // adds the base by itself, so only the block is shifted here.
    first += RegisterBase;
    SendCommand(kCommandBeginWrite);
    if (!WriteRegisters(first, count, values)) {
        HeldReport::Tell(link_text::kNotWritten);
        SendCommand(kCommandClose);
        SendCommand(kCommandEnd);
        return 0;
    }
    if (!SendCommand(kCommandStore)) {
        HeldReport::Tell(link_text::kNotStored);
        SendCommand(kCommandStoreFailed);
        SendCommand(kCommandEnd);
        return 0;
    }
    // The result is that of the end command, so 0 can also come back after the store was
    // confirmed.
    return SendCommand(kCommandEnd);
}

int CConnect::WriteRegister21(std::uint16_t value) { return WriteRegisters(kIndicatorCommandRegister, 1, &value); }

int CConnect::WriteRegister21Clearing22(std::uint16_t value) {
    const std::uint16_t zero = 0;
    if (!WriteRegisters(kIndicatorWriteBuffer, 1, &zero)) return 0;
    WriteRegister21(value);
    return 1;
}

// `first` offsets the target only. With first 5 and count 3, source[0..2] is compared with
// target[5..7]; the result is 1 as soon as one word differed.
int CConnect::CopyIfChanged(int first, int count, const std::uint16_t* source, std::uint16_t* target) {
    int changed = 0;
    for (int i = 0; i < count; ++i) {
        if (target[first + i] != source[i]) {
            target[first + i] = source[i];
            changed = 1;
        }
    }
    return changed;
}

LinkPlace CConnect::Place() const {
    // The copy to return is made before the guard goes, so the caller's texts cannot change under
    // it.
    std::lock_guard lock(placeLock_);
    return place_;
}

void CConnect::SetPlace(LinkPlace place) {
    std::lock_guard lock(placeLock_);
    place_ = std::move(place);
}

}  // namespace kalvio::link
