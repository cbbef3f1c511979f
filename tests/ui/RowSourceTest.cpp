// A list view's rows handed over to a source: the model answers from it, hands the
// renderer the source rather than a copy of its rows, and lets it go with the rows.
#include <gtest/gtest.h>

#include "SampleScriptedFixture.h"
#include "ui/Dialog.h"

namespace kalvio::test {
namespace {

using namespace samples;

class Squares : public ui::RowSource {
public:
    std::size_t Count() const override { return 1000; }
    std::vector<std::string> Cells(std::size_t row) const override {
        return {std::to_string(row), std::to_string(row * row)};
    }
};

class RowSourceTest : public SampleScriptedTest {};

TEST_F(RowSourceTest, TheListReadsItsSourceAndDropsItWithItsRows) {
    ui::Dialog panel(PanelTemplate());
    panel.AppendRows(kList, {{"own", "row"}}, 10);
    const auto source = std::make_shared<Squares>();
    panel.SetRowSource(kList, source, 999);
    EXPECT_EQ(panel.RowCount(kList), 1000);
    EXPECT_EQ(panel.Cell(kList, 30, 1), "900");
    EXPECT_EQ(panel.Cell(kList, 30, 2), "");
    EXPECT_EQ(panel.Cell(kList, 1000, 0), "");
    EXPECT_EQ(panel.Selection(kList), 999);
    panel.SetSelection(kList, 1000);
    EXPECT_EQ(panel.Selection(kList), -1);

    {
        std::size_t index = 0;
        while (panel.ControlAt(index).id != kList) ++index;
        const ui::ControlState state = panel.ControlAt(index);
        EXPECT_EQ(state.source, source);
        EXPECT_TRUE(state.rows.empty());
    }

    // A selection past the source's rows chooses none.
    panel.SetRowSource(kList, source, 1000);
    EXPECT_EQ(panel.Selection(kList), -1);
    panel.DeleteAllRows(kList);
    EXPECT_EQ(panel.RowCount(kList), 0);
    EXPECT_EQ(source.use_count(), 1);
}

}  // namespace
}  // namespace kalvio::test
