// Every template, the layer's samples and the application's own, drawn by the Qt
// renderer in each language: no text clipped, no two controls on top of each other.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <ostream>
#include <tuple>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "SampleDialogs.h"
#include "language/Language.h"
#include "ui/qt/DialogWindow.h"
#include "ui/qt/ImageArea.h"
#include "ui/qt/QtBackend.h"
#include "resources/Resources.h"

namespace kalvio::ui {
// Names the parameter by its template in test listings.
void PrintTo(const DialogTemplate* t, std::ostream* os) { *os << "template " << t->id; }
}  // namespace kalvio::ui
namespace kalvio::language {
void PrintTo(Language language, std::ostream* os) { *os << CodeOf(language); }
}  // namespace kalvio::language

namespace kalvio::test {
namespace {

// Texts laid out for a narrower font than ours: the dialog grows instead of clipping them.
const ui::DialogTemplate& NarrowTemplate() {
    static const ui::DialogTemplate t{9003,
                                      "Узко",
                                      120,
                                      40,
                                      "MS Sans Serif",
                                      8,
                                      0,
                                      0,
                                      ui::kSystemMenu,
                                      {{ui::kStaticId, ui::ControlKind::Static, "Концентрация превышает", 5, 5, 70, 8},
                                       {1, ui::ControlKind::DefaultButton, "Применить", 5, 20, 35, 14}}};
    return t;
}

std::vector<const ui::DialogTemplate*> AllTemplates() {
    std::vector<const ui::DialogTemplate*> all{&samples::ChoiceTemplate(), &samples::PanelTemplate(),
                                               &NarrowTemplate()};
    for (int id : resources::AllDialogTemplateIds()) all.push_back(&resources::DialogTemplateById(id));
    return all;
}

QString Describe(const ui::DialogTemplate& t, const ui::ControlTemplate& c) {
    return QStringLiteral("template %1, control %2 \"%3\"")
        .arg(t.id)
        .arg(c.id)
        .arg(QString::fromStdString(language::Tr(c.text)));
}

using Drawn = std::tuple<const ui::DialogTemplate*, language::Language>;

class TemplateFitTest : public ::testing::TestWithParam<Drawn> {
protected:
    // Menus and pictures as the application has them, texts in the language drawn.
    TemplateFitTest() {
        resources::InstallResources();
        language::SetCurrent(std::get<1>(GetParam()));
    }
    ~TemplateFitTest() override { language::SetCurrent(language::Language::Russian); }
    qt::QtBackend backend;
};

TEST_P(TemplateFitTest, TextsFitTheirControls) {
    const ui::DialogTemplate& t = *std::get<0>(GetParam());
    ui::Dialog dialog(t);
    qt::DialogWindow window(dialog, nullptr);
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ui::ControlTemplate& c = t.controls[i];
        QWidget* widget = window.WidgetAt(i);
        if (c.text.empty()) continue;
        if (auto* label = dynamic_cast<QLabel*>(widget)) {
            if (label->wordWrap())
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << qPrintable(Describe(t, c));
            else
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                    << qPrintable(Describe(t, c));
        } else if (auto* push = dynamic_cast<QPushButton*>(widget)) {
            // The style's minimum button width is no measure of the text's room.
            const int margin = push->style()->pixelMetric(QStyle::PM_ButtonMargin);
            EXPECT_LE(push->fontMetrics().horizontalAdvance(push->text()) + 2 * margin, push->width())
                << qPrintable(Describe(t, c));
        } else if (auto* button = dynamic_cast<QAbstractButton*>(widget)) {
            EXPECT_LE(button->sizeHint().width(), button->width()) << qPrintable(Describe(t, c));
        } else if (auto* box = dynamic_cast<qt::GroupFrame*>(widget)) {
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->Title()) + 16, box->width())
                << qPrintable(Describe(t, c));
        }
    }
    EXPECT_EQ(window.ClientArea()->width(), dialog.ClientRect().Width());
}

// Group boxes surround other controls by design; everything else keeps to itself.
TEST_P(TemplateFitTest, ControlsDoNotOverlap) {
    const ui::DialogTemplate& t = *std::get<0>(GetParam());
    ui::Dialog dialog(t);
    qt::DialogWindow window(dialog, nullptr);
    for (std::size_t a = 0; a < t.controls.size(); ++a) {
        if (dynamic_cast<qt::GroupFrame*>(window.WidgetAt(a))) continue;
        for (std::size_t b = a + 1; b < t.controls.size(); ++b) {
            if (dynamic_cast<qt::GroupFrame*>(window.WidgetAt(b))) continue;
            // Position and size round separately, so controls that touch in dialog units
            // may share a pixel column or row.
            const QRect common = window.WidgetAt(a)->geometry() & window.WidgetAt(b)->geometry();
            EXPECT_FALSE(common.width() > 1 && common.height() > 1)
                << qPrintable(Describe(t, t.controls[a])) << " and " << qPrintable(Describe(t, t.controls[b]));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateFitTest,
                         ::testing::Combine(::testing::ValuesIn(AllTemplates()),
                                            ::testing::Values(language::Language::Russian,
                                                              language::Language::English)),
                         [](const auto& info) {
                             return "Template" + std::to_string(std::get<0>(info.param)->id) +
                                    std::string(language::CodeOf(std::get<1>(info.param)));
                         });

}  // namespace
}  // namespace kalvio::test
