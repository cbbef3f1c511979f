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
    if (!link_ || !LoadDefaultEntries()) {
        EndDialog(0);
        return;
    }
    traffic_.Start([this] { EndDialog(ApplyDefaultBlocks() ? 1 : 0); });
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
    const Ipv4Words address{parameters[indicator::kWordIp], parameters[indicator::kWordIp + 1],
                            parameters[indicator::kWordIp + 2], parameters[indicator::kWordIp + 3]};
    link::CConnect::SaveSetting(DottedIpv4(address).c_str(), "AddressIP");
    link::CConnect::SaveSetting(std::to_string(parameters[indicator::kWordTcpPort]).c_str(), "PortEthernet");
    return true;
}

}  // namespace kalvio::options
