#include "options/OptionsDefault.h"

#include <string>

#include "model/IndicatorMap.h"
#include "options/IndicatorBlocks.h"
#include "options/OptionsEthernet.h"
#include "options/ProccesDlg.h"
#include "resources/Resources.h"
#include "resources/ids/DefaultSettingsIds.h"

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

}  // namespace

COptionsDefault::COptionsDefault(link::CConnect* link)
    : Dialog(resources::DialogTemplateById(kTemplate)), link_(link) {}

void COptionsDefault::OnCommand(int id) {
    if (traffic_.Running()) return;
    if (id == kExit) EndDialog(0);
    if (id == kAccept) Restore();
}

bool COptionsDefault::LoadDefaultEntries() {
    CProccesDlg progress;
    progress.jobKind = CProccesDlg::kConfigJob;
    progress.link = link_;
    progress.stepCount = indicator::kMaxEntries;
    for (int i = 0; i < indicator::kMaxEntries; ++i)
        progress.stepValues[static_cast<std::size_t>(i)] = indicator::kDefaultEntryIds[static_cast<std::size_t>(i)];
    progress.title = kLoadTitle;
    progress.text = kLoadText;
    progress.RunModal();
    return progress.Completed();
}

void COptionsDefault::Restore() {
    if (!link_) {
        EndDialog(0);
        return;
    }
    if (!LoadDefaultEntries()) {
        Record(false);
        EndDialog(0);
        return;
    }
    traffic_.Start([this] {
        const bool applied = ApplyDefaultBlocks();
        Record(applied);
        EndDialog(applied ? 1 : 0);
    });
}

void COptionsDefault::Record(bool confirmed) {
    const journal::Change change{kProcedure, {}, {{kAddressName, DefaultAddress()}, {kPortName, DefaultPort()}}};
    journal::RecordChange(record, change, confirmed, kNotRestored);
}

bool COptionsDefault::ApplyDefaultBlocks() {
    const auto& parameters = indicator::kDefaultParameterBlock;
    const auto& network = indicator::kDefaultNetworkBlock;
    const bool applied =
        WriteBufferAndApply(*link_, parameters.data(), indicator::kBlockWords,
                            {indicator::kCommandApplyParameters2, indicator::kCommandApplyParameters1}) &&
        WriteBufferAndApply(*link_, network.data(), indicator::kNetworkWords,
                            {indicator::kCommandNetwork1, indicator::kCommandNetwork2});
    if (!applied) return false;
    link::CConnect::SaveSetting(DefaultAddress().c_str(), "AddressIP");
    link::CConnect::SaveSetting(DefaultPort().c_str(), "PortEthernet");
    return true;
}

}  // namespace kalvio::options
