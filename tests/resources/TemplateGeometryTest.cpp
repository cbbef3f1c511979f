// Every template: unique ids, controls inside the dialog, nothing on top of anything
// else, texts that fit their controls, and resources that resolve.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "resources/Resources.h"

namespace kalvio::test {

using namespace resources;
namespace {

using ui::ControlKind;
using ui::ControlTemplate;
using ui::DialogTemplate;

// The comparisons are strict, so controls that just touch don't overlap: with one from 0 to 10 and
// the next starting at 10, 10 < 10 is false.
bool Overlap(const ControlTemplate& a, const ControlTemplate& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Edges may coincide here: a control as large as its frame still counts as contained.
bool Contains(const ControlTemplate& outer, const ControlTemplate& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Includes the text and the position because the id alone does not single out a control: statics
// share kStaticId.
std::string Describe(const ControlTemplate& c) {
    return "control " + std::to_string(c.id) + " \"" + c.text + "\" at " + std::to_string(c.x) + "," +
           std::to_string(c.y);
}

// Width of a text in dialog units for an 8-point "MS Sans Serif" face, per character
// class, measured against the narrowest labels whose sizes are fixed, so that a text
// passing here is not clipped on screen.
double TextWidth(const std::string& utf8) {
    // Adds up one width per character. "20 мА" comes to 4 + 4 + 2 + 4 + 4.7 = 18.7 units. Texts
    // may hold only ASCII and characters of two UTF-8 bytes, since the second branch below takes
    // two bytes at a time.
    double width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        // Unsigned, because with a signed char the bytes of Cyrillic letters would be negative and
        // pass the test for ASCII.
        const unsigned char c = utf8[i];
        if (c < 0x80) {
            if (c == ' ')
                width += 2;
            else if (c == '.' || c == ',' || c == '(' || c == ')' || c == '-' || c == '"' || c == '\'' || c == ':')
                width += 2.5;
            else if (c == '%')
                width += 5;
            else if (c >= 'A' && c <= 'Z')
                width += 4.7;
            else if (c >= '0' && c <= '9')
                width += 4;
            else
                width += 3.5;
            ++i;
        } else {
            // Joins five bits of the lead byte with six of the next: D0 90 gives 0x410, the letter
            // "А".
            const unsigned codepoint = ((c & 0x1f) << 6) | (utf8[i + 1] & 0x3f);
            // The range is А to Я. Ё, at 0x401, lies outside it and gets the narrower width.
            const bool upper = codepoint >= 0x410 && codepoint <= 0x42f;
            width += upper ? 4.7 : 4;
            i += 2;
        }
    }
    return width;
}

// How much of a control's width its text may use.
double TextRoom(const ControlTemplate& c) {
    // What is taken off is the part of the control its text can't use. For a very narrow control
    // the result can be negative, and then no text fits.
    switch (c.kind) {
        case ControlKind::Radio:
        case ControlKind::Check: return c.width - 12;  // the box or circle
        case ControlKind::Button:
        case ControlKind::DefaultButton: return c.width - 6;
        case ControlKind::GroupBox: return c.width - 12;
        default: return c.width;
    }
}

class EveryTemplate : public ::testing::TestWithParam<int> {
protected:
    // Returns a reference to the registered template. The tests loop over its controls directly,
    // so the template has to outlive the call.
    const DialogTemplate& Template() const { return DialogTemplateById(GetParam()); }
};

TEST_P(EveryTemplate, IsRegisteredUnderItsOwnIdWithCaptionAndSize) {
    // Also catches an id that is listed but has no template, as looking that up gives id 0.
    EXPECT_EQ(Template().id, GetParam());
    EXPECT_FALSE(Template().caption.empty());
    EXPECT_GT(Template().width, 0);
    EXPECT_GT(Template().height, 0);
    EXPECT_FALSE(Template().controls.empty());
}

TEST_P(EveryTemplate, ControlIdsAreUnique) {
    std::set<int> seen;
    for (const ControlTemplate& c : Template().controls) {
        // Labels that no code addresses share this id, so repeats of it are allowed.
        if (c.id == ui::kStaticId) continue;
        EXPECT_TRUE(seen.insert(c.id).second) << "id " << c.id << " twice";
    }
}

TEST_P(EveryTemplate, EveryControlLiesInsideTheDialog) {
    const DialogTemplate& d = Template();
    for (const ControlTemplate& c : d.controls) {
        EXPECT_GT(c.width, 0) << Describe(c);
        EXPECT_GT(c.height, 0) << Describe(c);
        EXPECT_GE(c.x, 0) << Describe(c);
        EXPECT_GE(c.y, 0) << Describe(c);
        // The right and bottom edges may lie on the dialog's border: x 90 with width 10 fits a
        // dialog 100 wide.
        EXPECT_LE(c.x + c.width, d.width) << Describe(c);
        EXPECT_LE(c.y + c.height, d.height) << Describe(c);
    }
}

TEST_P(EveryTemplate, NoControlCoversAnother) {
    const auto& controls = Template().controls;
    // The inner loop starts behind i, so each pair is looked at once and no control is compared
    // with itself.
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const ControlTemplate &a = controls[i], &b = controls[j];
            if (!Overlap(a, b)) continue;
            // A frame may hold controls, but never cut through one.
            const bool framed = (a.kind == ControlKind::GroupBox && Contains(a, b)) ||
                                (b.kind == ControlKind::GroupBox && Contains(b, a));
            // Either of the two may be the frame, whatever their order in the template. Two
            // overlapping frames pass only if one lies wholly inside the other.
            EXPECT_TRUE(framed) << Describe(a) << " overlaps " << Describe(b);
        }
}

TEST_P(EveryTemplate, TemplateTextsFitTheirControls) {
    for (const ControlTemplate& c : Template().controls) {
        if (c.text.empty() || c.kind == ControlKind::Edit) continue;
        // A multiline control has one line per 8 units of height and at least one: a height of 26
        // gives 3. The text's whole width is held against all lines together, which does not count
        // the space lost where words wrap.
        const int lines = (c.flags & ui::kMultiline) ? std::max(1, c.height / 8) : 1;
        EXPECT_LE(TextWidth(c.text), TextRoom(c) * lines) << Describe(c);
        // Less than one line's height would cut off the letters even where the width is enough.
        EXPECT_GE(c.height, 8) << Describe(c);
    }
}

TEST_P(EveryTemplate, ReferencedMenuIconAndBitmapsExist) {
    const DialogTemplate& d = Template();
    // A value of 0 means that the dialog has no menu; the icon below follows the same rule.
    if (d.menuId != 0) {
        EXPECT_EQ(MenuById(d.menuId).id, d.menuId);
    }
    if (d.iconId != 0) {
        EXPECT_FALSE(IconById(d.iconId).Empty());
    }
    for (const ControlTemplate& c : d.controls) {
        if (c.kind == ControlKind::Picture) {
            EXPECT_FALSE(BitmapById(c.imageId).Empty()) << Describe(c);
        }
    }
}

TEST_P(EveryTemplate, RadioGroupsStartWithAGroupMark) {
    // Set by the first marked radio button and not cleared again, so the check is that no radio
    // button comes before that mark. Marks on other kinds of control are not looked at.
    bool inGroup = false;
    for (const ControlTemplate& c : Template().controls) {
        if (c.kind != ControlKind::Radio) continue;
        if (c.flags & ui::kGroupStart) inGroup = true;
        EXPECT_TRUE(inGroup) << Describe(c);
    }
}

// The ids come from the registry itself, so a new template goes through all these checks without
// being added here. The cases are named by id, such as "Template130".
INSTANTIATE_TEST_SUITE_P(Resources, EveryTemplate, ::testing::ValuesIn(AllDialogTemplateIds()),
                         [](const auto& info) { return "Template" + std::to_string(info.param); });

// Names a control by template and id, together with a text it must have room for.
struct RuntimeText {
    int templateId;
    int id;
    const char* text;
};

// Texts the dialogs put into controls later must fit the places the templates give them.
TEST(RuntimeTexts, FitTheControlsTheyGoInto) {
    // Long values are what matters in this table: the highest numbers, full sentences, the longest
    // addresses. When a dialog gets a new or longer text, it needs a row here, since the checks on
    // the templates see just the initial texts.
    const RuntimeText table[] = {
        {130, 1079, "120"},
        {130, 1088,
         "Концентрация превышает первый порог,     Концентрация превышает второй порог,      Режим наладки,     "
         "Не заданы пороги срабатывания сигнализации,     АЦП не калиброван,     ЦАП не калиброван  "},
        {130, 1081, "5.e-002"},
        {130, 1082, "ffff"},
        {130, 1085, "65535"},
        {102, 1316, "( 26 )"},
        {102, 1013, "655.3"},
        {132, 1037, " Подождите, идет конфигурация устройства "},
        {144, 1047, "Номер  блока БИ"},
        {144, 1047, "Скорость опроса БС"},
        {144, 1048, "Скорость обмена с COM портом"},
        {144, 1048, "Скорость обмена БИ с БС"},
        {148, 1119, "Задайте концентрацию для четвертой точки в процентах НКПР (от 0 до 50)"},
        {148, 1119, "Введите номер клейма (любое целое число)"},
        {149, 1122, "ffff"},
        {149, 1123, "65535"},
        {150, 1129, "20 мА"},
        {153, 1145, "100"},
        {171, 1163, "247"},
        {182, 1425, "Показано записей: 100000 из 100000"},
        {182, 1421, "БС с ID 255 через БИ с адресом 247 (калибровка ПРОСРОЧЕНА: срок был 19.12.2026)"},
        {215, 1185, "БС с ID 255 через БИ с адресом 247, 192.168.100.200:50200"},
        {215, 1187, "Пустое поле: интервал предприятия, 120 мес."},
    };
    for (const RuntimeText& row : table) {
        const auto& controls = DialogTemplateById(row.templateId).controls;
        const auto it = std::find_if(controls.begin(), controls.end(), [&](auto& c) { return c.id == row.id; });
        // Stops before `it` is used if the control was removed or given another id.
        ASSERT_NE(it, controls.end()) << row.templateId << "/" << row.id;
        // The same measure as for the texts in the templates. "100" needs 12 units, so a plain
        // label for it must be at least 12 wide.
        const int lines = (it->flags & ui::kMultiline) ? std::max(1, it->height / 8) : 1;
        EXPECT_LE(TextWidth(row.text), TextRoom(*it) * lines)
            << row.templateId << "/" << row.id << " \"" << row.text << '"';
    }
}

TEST(TemplateRegistry, HoldsEveryNumberedTemplate) {
    // The whole list is compared, order included, so adding, removing or renumbering a template
    // means changing it here too.
    const std::vector<int> expected = {100, 102, 129, 130, 132, 140, 141, 142, 143, 144, 145, 147,
                                       148, 149, 150, 151, 152, 153, 156, 157, 168, 170, 171, 180,
                                       181, 182, 190, 191, 192, 193, 196, 197, 200, 205, 210, 215};
    EXPECT_EQ(AllDialogTemplateIds(), expected);
}

TEST(TemplateRegistry, UnknownIdGivesAnEmptyTemplate) {
    // Id 0 marks the empty template that an unknown id gives; no entry in the list above uses it.
    EXPECT_EQ(DialogTemplateById(999).id, 0);
    EXPECT_TRUE(DialogTemplateById(999).controls.empty());
}

}  // namespace
}  // namespace kalvio::test
