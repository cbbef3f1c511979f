/*
 * Returns an indicator unit to its factory configuration in two stages: the default entries go
 * first, under a modal progress dialog, and then the parameter and network blocks go from this
 * dialog's own worker. Restore joins the stages and begins the second only when the first was
 * completed. Each block is recorded with the unit's answer, and the stored address and port change
 * last, after both blocks were taken.
 */
#include "options/OptionsDefault.h"

#include <string>
#include <vector>

#include "link/HeldReport.h"

#include "model/IndicatorMap.h"
#include "options/IndicatorBlocks.h"
#include "options/OptionsEthernet.h"
#include "options/ProccesDlg.h"
#include "resources/Resources.h"
#include "resources/ids/DefaultSettingsIds.h"
#include "language/Language.h"

namespace kalvio::options {

using namespace ids::default_settings;
namespace indicator = model::indicator;

namespace {

// The address and port the factory configuration gives the unit.
std::string DefaultAddress() {
    const auto& p = indicator::kDefaultParameterBlock;
    return DottedIpv4(
        {p[indicator::kWordIp], p[indicator::kWordIp + 1], p[indicator::kWordIp + 2], p[indicator::kWordIp + 3]});
}
std::string DefaultPort() { return std::to_string(indicator::kDefaultParameterBlock[indicator::kWordTcpPort]); }

// The index may come from the unit as well as from the default block, so one outside the rate
// table is recorded as its number instead of being looked up.
std::string RateText(std::uint16_t index) {
    return index < indicator::kBaudRates.size() ? std::to_string(indicator::kBaudRates[index])
                                                : language::Tr("индекс ") + std::to_string(index);
}

// The parameter block as the service record names it.
std::vector<journal::Value> ParametersDescribed(const std::uint16_t* p) {
    const std::string address = DottedIpv4(
        {p[indicator::kWordIp], p[indicator::kWordIp + 1], p[indicator::kWordIp + 2], p[indicator::kWordIp + 3]});
    // The scan period word counts tens of milliseconds, so a word of 50 is recorded as 500.
    return {{COptionsDefault::kUnitAddressName, std::to_string(p[indicator::kWordAddress])},
            {COptionsDefault::kPcRateName, RateText(p[indicator::kWordPcBaud])},
            {COptionsDefault::kLineRateName, RateText(p[indicator::kWordLineBaud])},
            {COptionsDefault::kPeriodName, std::to_string(p[indicator::kWordScanPeriod] * 10)},
            {COptionsDefault::kEntryCountName, std::to_string(p[indicator::kWordEntryCount])},
            {COptionsDefault::kAddressName, address},
            {COptionsDefault::kPortName, std::to_string(p[indicator::kWordTcpPort])}};
}

std::vector<journal::Value> NetworkDescribed() {
    // Words 0 to 3 hold the mask and words 4 to 7 the gateway.
    const auto& n = indicator::kDefaultNetworkBlock;
    return {{COptionsEthernet::kMaskName, DottedIpv4({n[0], n[1], n[2], n[3]})},
            {COptionsEthernet::kGatewayName, DottedIpv4({n[4], n[5], n[6], n[7]})}};
}

}  // namespace

COptionsDefault::COptionsDefault(link::CConnect* link)
    : Dialog(resources::DialogTemplateById(kTemplate)), link_(link) {}

void COptionsDefault::OnCommand(int id) {
    // While the worker talks to the unit both buttons do nothing, so a second restore cannot cut
    // into the first.
    if (traffic_.Running()) return;
    if (id == kExit) EndDialog(0);
    if (id == kAccept) Restore();
}

bool COptionsDefault::LoadDefaultEntries() {
    // The fields must be filled before RunModal, because the progress dialog hands them to its job
    // and starts the worker as it opens.
    CProccesDlg progress;
    progress.jobKind = CProccesDlg::kConfigJob;
    progress.link = link_;
    progress.stepCount = indicator::kMaxEntries;
    for (int i = 0; i < indicator::kMaxEntries; ++i)
        progress.stepValues[static_cast<std::size_t>(i)] = indicator::kDefaultEntryIds[static_cast<std::size_t>(i)];
    progress.title = kLoadTitle;
    progress.text = kLoadText;
    progress.record = record;
    progress.change = {
        kProcedure,
        {},
        {CProccesDlg::EntriesValue({indicator::kDefaultEntryIds.begin(), indicator::kDefaultEntryIds.end()})}};
    progress.RunModal();
    // The progress dialog ends with 1 even when the unit refused an entry, so Completed also asks
    // that no step failed.
    return progress.Completed();
}

void COptionsDefault::Restore() {
    if (!link_) {
        EndDialog(0);
        return;
    }
    if (!LoadDefaultEntries()) {
        EndDialog(0);
        return;
    }
    traffic_.Start([this] { EndDialog(ApplyDefaultBlocks() ? 1 : 0); });
}

bool COptionsDefault::ApplyDefaultBlocks() {
    const link::HeldReport report;
    const auto& parameters = indicator::kDefaultParameterBlock;
    journal::Change change{kProcedure, {}, ParametersDescribed(parameters.data())};
    // The values as found take one read of the configuration block, made only while
    // the change is recorded; the unit's network block cannot be read back.
    if (record) {
        // A failed read leaves the earlier values empty in the record and does not stop the
        // restore.
        std::uint16_t found[indicator::kBlockWords] = {};
        if (link_->ReadTenRegisters(indicator::kConfigFirst, found)) change.before = ParametersDescribed(found);
    }
    // The default block carries a unit address of its own, so the record also gets the address the
    // unit is to have afterwards.
    change.movedTo = parameters[indicator::kWordAddress];
    const bool parametersApplied =
        WriteBufferAndApply(*link_, parameters.data(), indicator::kBlockWords,
                            {indicator::kCommandApplyParameters2, indicator::kCommandApplyParameters1});
    journal::RecordChange(record, change, parametersApplied, report.WhyOr(kNotRestored));
    if (!parametersApplied) return false;
    const auto& network = indicator::kDefaultNetworkBlock;
    // A failure here leaves the parameters applied and recorded as taken, while the stored address
    // and port keep their old values.
    const bool networkApplied = WriteBufferAndApply(*link_, network.data(), indicator::kNetworkWords,
                                                    {indicator::kCommandNetwork1, indicator::kCommandNetwork2});
    journal::RecordChange(record, {kProcedure, {}, NetworkDescribed()}, networkApplied, report.WhyOr(kNotRestored));
    if (!networkApplied) return false;
    link::CConnect::SaveSetting(DefaultAddress().c_str(), "AddressIP");
    link::CConnect::SaveSetting(DefaultPort().c_str(), "PortEthernet");
    return true;
}

}  // namespace kalvio::options
