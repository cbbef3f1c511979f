#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "IndicatorUnit.h"
#include "LineFaults.h"
#include "SensorUnit.h"
#include "Service.h"
#include "TrafficLog.h"

namespace kalvio::sim {

class PtyServer;
class TcpServer;

// The device simulator: one sensor unit, or one indicator unit with sensor units on its
// lower line, served over a pseudo-terminal (Modbus RTU) and/or loopback TCP, with
// faults and a traffic log. Tests start it in-process; kalvio-sim wraps it.
class Simulator : public Service {
public:
    enum class Kind { Sensor, Indicator };
    struct Options {
        Kind kind = Kind::Sensor;
        int address = 1;             // the sensor unit's, or the indicator unit's own
        std::vector<int> sensorIds;  // indicator: the configured sensor units
        bool newUnit = true;         // indicator: a new sensor unit at 25 on the line
        std::string stateFile;       // non-volatile memory kept here when not empty
    };

    explicit Simulator(const Options& options);
    ~Simulator() override;
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // A sensor unit at `address`; an indicator unit at `address` configured for `ids`.
    static std::unique_ptr<Simulator> Sensor(int address = 1);
    static std::unique_ptr<Simulator> Indicator(const std::vector<int>& ids = {5, 7, 9}, int address = 1);

    // Serves Modbus RTU on a new pseudo-terminal; returns the path a serial port opens
    // (placing a symlink at `link` when given), or "" with `error` set. `baud` > 0
    // paces replies at that line speed; `line` is what the line and the adapter do.
    std::string StartPty(const std::string& link = {}, int baud = 0, std::string* error = nullptr,
                         const LineFaults& line = {});
    // Serves Modbus TCP on `address` ("127.0.0.1:1502"; port 0 picks a free one). Only
    // loopback addresses are accepted. Returns the port, or -1 with `error` set.
    int StartTcp(const std::string& address = "127.0.0.1:0", std::string* error = nullptr);
    // Stops both transports and removes the symlink; safe to call twice.
    void Stop();
    // The serial adapter pulled: the pseudo-terminal and its symlink go. Put back, a new
    // one comes under the same symlink; false with `error` set when it cannot.
    void PullAdapter();
    bool PutBackAdapter(std::string* error = nullptr);

    std::string PtyPath() const;
    int TcpPort() const;
    std::string TcpAddress() const;  // "127.0.0.1:1502", or "" when not serving TCP

    // Runs one command of the control language ("help" lists them); returns "ok ...",
    // or "error: ..." when the command was refused.
    std::string Control(const std::string& line);

    // Register `reg` of the main unit (unit 0), or of the lower-line sensor unit at `unit`.
    std::uint16_t Register(int reg, int unit = 0);
    bool SetRegister(int reg, std::uint16_t value, int unit = 0);
    std::string Status();

    TrafficLog& Log() override { return log_; }
    Delivery ServeRtu(const std::vector<std::uint8_t>& frame, const std::string& channel) override;
    Delivery ServeTcp(const std::vector<std::uint8_t>& frame, const std::string& channel) override;

private:
    int MainAddress() const;
    FaultSet& MainFaults();
    Response Dispatch(const Request& request, double now);
    // Applies the main unit's faults to a reply to be sent.
    Delivery Deliver(const std::vector<Fault>& faults, std::vector<std::uint8_t> reply, bool rtu);
    SensorUnit* SensorUnitAt(int address);
    void SaveStateIfChanged();
    void LoadState();
    std::string StatusOfUnits();  // under the lock
    std::string RunControl(const std::vector<std::string>& words);
    std::string ControlUnit(SensorUnit& unit, const std::vector<std::string>& words, double now);

    const Options options_;
    TrafficLog log_;
    std::mutex mutex_;  // guards the units and their faults
    std::unique_ptr<SensorUnit> sensor_;
    std::unique_ptr<IndicatorUnit> indicator_;
    std::uint32_t garbageSeed_ = 12345;
    std::unique_ptr<PtyServer> pty_;
    std::unique_ptr<TcpServer> tcp_;
};

}  // namespace kalvio::sim
