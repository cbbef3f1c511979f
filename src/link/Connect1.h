#pragma once
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <span>
#include <string>

#include "link/Frame.h"
#include "link/PortPlace.h"
#include "link/UnitModes.h"

namespace kalvio::link {

class PendingMessages;

// Added to sensor-unit register numbers: 0 for a unit on a direct line, 800 or 1200
// when an indicator unit routes to it.
inline std::atomic<int> RegisterBase{0};
// Where a link reaches its unit, as its transport last opened: the port and speed, or
// the address and port, and the unit's address there.
struct LinkPlace {
    std::string via;
    int unitAddress = 0;
};

// The one interface through which consoles, dialogs and jobs talk to a unit. Each link
// owns a recursive lock held across a whole exchange with all its attempts and waits.
class CConnect {
public:
    // Values of a sensor unit's command register (RegisterBase + 34) that the link's
    // stored write uses; the register map names the rest.
    enum Command : std::uint16_t {
        kCommandEnd = 0,
        kCommandBeginWrite = 1,
        // Closes a write or a test: after a failed block write, after the DAC record, at
        // the end of the DAC test and of the output test through an indicator unit.
        kCommandClose = 2,
        kCommandStore = 3,
        kCommandStoreFailed = 258,
    };
    static constexpr int kCommandRegister = 34;
    // An indicator unit's command register and the ten-word buffer its commands take.
    static constexpr int kIndicatorCommandRegister = 21;
    static constexpr int kIndicatorWriteBuffer = 22;
    // In the direct device mode every write is preceded by copying register 25 into register 32.
    static constexpr int kPrepareSourceRegister = 25;
    static constexpr int kPrepareTargetRegister = 32;

    CConnect() = default;
    CConnect(const CConnect&) = delete;
    CConnect& operator=(const CConnect&) = delete;
    virtual ~CConnect() = default;

    virtual int WriteRegisters(int first, int count, const std::uint16_t* values);
    virtual int ReadRegisters(int first, int count, FrameBuffer& reply);
    virtual int Close();
    virtual int ReopenDelay();
    virtual int IsOpen();
    virtual int DeviceMode();
    virtual int ReadTenRegisters(int first, std::uint16_t words[10]);
    // Whether the link's port went away with its adapter (and was closed at once);
    // `where` then says where it may come back. A lost port is opened again, by the next
    // exchange, only once PortBack finds it.
    virtual bool PortLost(PortPlace& /*where*/) { return false; }

    int SendCommand(std::uint16_t value);
    // Each value in turn to a command register, each only after the one before it was
    // confirmed: a command after a failed one would act on a unit in an unknown state.
    enum class CommandRegister { Sensor, Indicator };
    int SendCommands(std::span<const std::uint16_t> values, CommandRegister target = CommandRegister::Sensor);
    int SendCommands(std::initializer_list<std::uint16_t> values, CommandRegister target = CommandRegister::Sensor) {
        return SendCommands(std::span(values.begin(), values.size()), target);
    }
    int WriteAndStore(int first, int count, const std::uint16_t* values);
    int WriteRegister21(std::uint16_t value);
    int WriteRegister21Clearing22(std::uint16_t value);
    static int CopyIfChanged(int first, int count, const std::uint16_t* source, std::uint16_t* target);

    // What the transport last opened with; empty before it first tried. Never waits for
    // an exchange under way.
    LinkPlace Place() const;

    // The settings operations need no link and may be called without one.
    static int ReadConnectionType();
    static void SaveSetting(const char* value, const char* name);

protected:
    // How one exchange with its attempts ended: a valid reply, no reply at all, or only
    // replies that were not valid. The failure texts follow from it in one place.
    // `Refused`: the unit answered with an exception, whose code the transport notes.
    // `Echoed`: not valid, and every reply began with the request: the adapter echoes.
    // `PortLost`: the port itself failed (its adapter was pulled); the transport notes
    // the port's name.
    enum class Outcome { Valid, Silent, Invalid, Refused, Echoed, PortLost };

    std::recursive_mutex& Lock() { return lock_; }
    // The transport's steps, run under the lock. The base versions do nothing and succeed.
    virtual void OpenIfClosed(PendingMessages& messages);
    virtual Outcome ReadUnderLock(int first, int count, FrameBuffer& reply);
    virtual Outcome WriteUnderLock(int first, int count, const std::uint16_t* values);
    // Whether a failed read is reported; a write's failure always is.
    virtual bool ReportsReadFailures() const { return true; }
    void NoteRefusal(std::uint8_t code) { refusalCode_ = code; }
    // Each transport describes itself from the settings it has just loaded to open with.
    void SetPlace(LinkPlace place);
    void NotePortLost(std::string shownName) { lostPort_ = std::move(shownName); }
    // What both transports' ReadTenRegisters do: ten registers through ReadRegisters.
    int ReadTenThroughLink(int first, std::uint16_t words[10]);

private:
    // The one place an exchange's outcome becomes the text the user reads.
    // `shown`: whether the user is told too; the reason is noted for the record either way.
    void Report(Outcome outcome, PendingMessages& messages, bool shown) const;
    bool Read(int first, int count, FrameBuffer& reply, PendingMessages& messages);
    bool Write(int first, int count, const std::uint16_t* values, PendingMessages& messages);
    bool PrepareWrite(PendingMessages& messages);

    std::recursive_mutex lock_;
    std::uint8_t refusalCode_ = 0;  // of the last refused exchange, under the lock
    // Its own lock: the record asks for the place while polling may hold the link's.
    mutable std::mutex placeLock_;
    LinkPlace place_;
    std::string lostPort_;  // the port of the last lost one, under the lock
};

}  // namespace kalvio::link
