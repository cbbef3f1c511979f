/*
 * Translates the texts of templates, menus, columns and rows on copies taken by value, so the
 * caller's own stay unchanged. Large lists go through a wrapper that translates a row when it is
 * asked for.
 */
#include "ui/ShownTexts.h"

#include <utility>

#include "language/Language.h"

namespace kalvio::ui {

namespace {

using language::Translate;

bool Translating() { return language::Current() != language::Language::Russian; }

void TranslateItems(std::vector<MenuItem>& items) {
    for (MenuItem& item : items) {
        Translate(item.text);
        // Submenus nest to any depth; an item without items of its own ends the descent.
        TranslateItems(item.items);
    }
}

class ShownRows final : public RowSource {
public:
    explicit ShownRows(std::shared_ptr<const RowSource> rows) : rows_(std::move(rows)) {}
    std::size_t Count() const override { return rows_->Count(); }
    std::vector<std::string> Cells(std::size_t row) const override { return Shown(rows_->Cells(row)); }

private:
    const std::shared_ptr<const RowSource> rows_;
};

}  // namespace

bool TakesTyping(ControlKind kind, unsigned flags) {
    // A read-only edit field holds no typing, so its text is translated; for the other two kinds
    // the flag does not matter.
    return (kind == ControlKind::Edit && (flags & kReadOnly) == 0) || kind == ControlKind::ComboEdit ||
           kind == ControlKind::IpAddress;
}

DialogTemplate Shown(DialogTemplate dialogTemplate) {
    Translate(dialogTemplate.caption);
    for (ControlTemplate& control : dialogTemplate.controls)
        if (!TakesTyping(control.kind, control.flags)) Translate(control.text);
    return dialogTemplate;
}

MenuTemplate Shown(MenuTemplate menu) {
    TranslateItems(menu.popups);
    return menu;
}

std::vector<std::string> Shown(std::vector<std::string> texts) {
    for (std::string& text : texts) Translate(text);
    return texts;
}

std::vector<ListColumn> Shown(std::vector<ListColumn> columns) {
    for (ListColumn& column : columns) Translate(column.heading);
    return columns;
}

std::vector<std::vector<std::string>> Shown(std::vector<std::vector<std::string>> rows) {
    // Asked once for the whole table, which spares a call for each cell in Russian.
    if (Translating())
        for (auto& row : rows)
            for (std::string& cell : row) Translate(cell);
    return rows;
}

std::shared_ptr<const RowSource> Shown(std::shared_ptr<const RowSource> source) {
    // Decided here, once: a source returned unwrapped stays untranslated if the language changes
    // later.
    if (!source || !Translating()) return source;
    return std::make_shared<ShownRows>(std::move(source));
}

}  // namespace kalvio::ui
