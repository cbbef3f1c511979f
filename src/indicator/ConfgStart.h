#pragma once
#include <vector>

#include "journal/Recorder.h"
#include "link/LinkFwd.h"
#include "ui/Dialog.h"

namespace kalvio::indicator {

using link::CConnect;

// The configuration wizard's first step: how many sensor units the indicator unit polls.
// Ends with 1 once the IDs have been entered and loaded, with the cancel result from
// "Выход".
class CConfgStart : public kalvio::ui::Dialog {
public:
    static constexpr const char* kCountRange = "Введите значение от 1 до 20";
    static constexpr int kMinCount = 1;
    static constexpr int kMaxCount = 20;

    explicit CConfgStart(CConnect* link);

    journal::Recorder* record = nullptr;  // the service record; null keeps none
    std::vector<int> heldIds;             // the entries the unit held, as the console read them

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;

private:
    CConnect* const link_;
    int count_ = 0;
};

}  // namespace kalvio::indicator
