/*
 * Builds a Qt widget for each kind of dialog control and copies the model's state into it.
 * CreateControlWidget picks the class from kind and flags and connects its signals, which report
 * the user's input to the RendererWindow under the control's id. It sets no text or place:
 * ApplyControlState does, choosing its branch by the widget's class, so a class used on one side
 * needs a branch on the other. State can be applied while the user is typing or scrolling, so
 * texts, lists and columns are compared before they are written.
 */
#include "ui/qt/ControlWidget.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

#include "ui/qt/ImageArea.h"
#include "ui/qt/ImageConvert.h"
#include "ui/qt/SourcedList.h"

namespace kalvio::qt {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// The center flag wins when both are set. Only the horizontal part is returned; callers that need
// a vertical one add it.
Qt::Alignment TextAlignment(unsigned flags) {
    if (flags & ui::kCenter) return Qt::AlignHCenter;
    if (flags & ui::kRight) return Qt::AlignRight;
    return Qt::AlignLeft;
}

// The platform's scroll bar stays where the handler puts it; map a user action to the
// request the handler sees.
std::optional<ui::ScrollRequest> ScrollRequestOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub: return ui::ScrollRequest::LineLeft;
        case QAbstractSlider::SliderSingleStepAdd: return ui::ScrollRequest::LineRight;
        case QAbstractSlider::SliderPageStepSub: return ui::ScrollRequest::PageLeft;
        case QAbstractSlider::SliderPageStepAdd: return ui::ScrollRequest::PageRight;
        case QAbstractSlider::SliderToMinimum: return ui::ScrollRequest::Left;
        case QAbstractSlider::SliderToMaximum: return ui::ScrollRequest::Right;
        case QAbstractSlider::SliderMove: return ui::ScrollRequest::ThumbTrack;
        default: return std::nullopt;
    }
}

// The platform's radio buttons and check boxes answer to a click anywhere in their
// rectangle, not only on the mark and the text.
template <class Base>
class WholeAreaButton : public Base {
public:
    using Base::Base;

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// A field the focus comes to from the keyboard or the program shows its text selected,
// so typing replaces it; a click puts the caret where it lands, and a closed context
// menu leaves the selection the user made.
class FieldEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        const Qt::FocusReason reason = event->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && !isReadOnly()) selectAll();
    }
};

QWidget* CreateScrollBar(const ui::ControlState& state, ui::RendererWindow& window, QWidget* parent) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    const int id = state.id;
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, &window, id](int action) {
        // Qt raises actionTriggered once sliderPosition has moved but before value follows, so
        // sliderPosition is the position asked for.
        if (const auto request = ScrollRequestOf(action)) window.Scrolled(id, *request, bar->sliderPosition());
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, &window, id] {
        // The release ends a drag: first the final position, then EndScroll, which carries none.
        window.Scrolled(id, ui::ScrollRequest::ThumbPosition, bar->sliderPosition());
        window.Scrolled(id, ui::ScrollRequest::EndScroll, 0);
    });
    return bar;
}

QWidget* CreateEdit(const ui::ControlState& state, ui::RendererWindow& window, QWidget* parent) {
    const int id = state.id;
    if (state.flags & ui::kMultiline) {
        auto* edit = new QPlainTextEdit(parent);
        // QPlainTextEdit has no signal for the user's edits alone; textChanged also follows
        // setPlainText, which ApplyControlState therefore calls only for a different text.
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                         [edit, &window, id] { window.Typed(id, S(edit->toPlainText())); });
        return edit;
    }
    auto* edit = new FieldEdit(parent);
    if (state.kind == ui::ControlKind::IpAddress) {
        // Up to four numbers of 0 to 255 with dots between. The validator lets a partial match
        // stand while typing: "192." is incomplete but accepted, whereas the 6 of "256" is
        // refused, since no continuation could match. Built once and shared by the fields.
        static const QRegularExpression ip(QStringLiteral(R"(^((25[0-5]|2[0-4]\d|1?\d?\d)(\.(?!$)|$)){0,4}$)"));
        edit->setValidator(new QRegularExpressionValidator(ip, edit));
    } else if (state.flags & ui::kNumber) {
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
    }
    // textEdited, unlike textChanged, stays silent on setText, so applying state is not reported
    // as typing.
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [&window, id](const QString& text) { window.Typed(id, S(text)); });
    return edit;
}

QWidget* CreateCombo(const ui::ControlState& state, ui::RendererWindow& window, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    const int id = state.id;
    // Comes before lineEdit() is used below, which is null for a combo box that is not editable.
    combo->setEditable(state.kind == ui::ControlKind::ComboEdit);
    combo->view()->setTextElideMode(Qt::ElideNone);
    // activated reports the user's picks, not setCurrentIndex, and comes even when the same entry
    // is chosen again.
    QObject::connect(combo, &QComboBox::activated, combo, [&window, id](int index) { window.Picked(id, index); });
    if (combo->isEditable())
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                         [&window, id](const QString& t) { window.Typed(id, S(t)); });
    return combo;
}

QWidget* CreateListView(const ui::ControlState& state, ui::RendererWindow& window, QWidget* parent) {
    const int id = state.id;
    if (state.flags & ui::kSourcedRows)
        return new SourcedList(parent, [&window, id](int row) { window.Picked(id, row); });
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Otherwise the last column would grow to fill the list instead of keeping the width
    // ApplyColumns gives it.
    list->header()->setStretchLastSection(false);
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, list, [list, &window, id] {
        const auto selected = list->selectedItems();
        window.Picked(id, selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.front()));
    });
    return list;
}

QWidget* CreateButton(const ui::ControlState& state, ui::RendererWindow& window, QWidget* parent) {
    QAbstractButton* button = nullptr;
    switch (state.kind) {
        case ui::ControlKind::Radio: {
            // Qt would treat all auto-exclusive radio buttons under one parent as a single group.
            auto* radio = new WholeAreaButton<QRadioButton>(parent);
            // Groups follow the template, not the widget tree.
            radio->setAutoExclusive(false);
            button = radio;
            break;
        }
        case ui::ControlKind::Check: button = new WholeAreaButton<QCheckBox>(parent); break;
        default: {
            auto* push = new QPushButton(parent);
            // Enter is the dialog's to handle, as its Parts define it.
            push->setAutoDefault(false);
            push->setDefault(state.kind == ui::ControlKind::DefaultButton);
            button = push;
        }
    }
    // Qt toggles the mark by itself (a chosen radio button turns off when clicked again);
    // the window shows the dialog's state again after the click.
    const int id = state.id;
    QObject::connect(button, &QAbstractButton::clicked, button, [&window, id] { window.Clicked(id); });
    return button;
}

void ApplyColumns(QTreeWidget* list, const std::vector<ui::ListColumn>& columns) {
    // Columns are set up once; a refresh of the rows must not undo the user's resizing.
    QString key;
    // The key lists heading, width and alignment of every column. The separators keep neighbours
    // apart: without them heading "A1" with width 20 and heading "A" with width 120 would both
    // read "A120".
    for (const ui::ListColumn& c : columns)
        key += Q(c.heading) + QChar(1) + QString::number(c.width) + QChar(1) +
               QString::number(static_cast<int>(c.align)) + QChar(2);
    if (list->property("kalvioColumns").toString() == key && list->columnCount() == static_cast<int>(columns.size()))
        return;
    list->setProperty("kalvioColumns", key);
    list->setColumnCount(static_cast<int>(columns.size()));
    QStringList headings;
    for (const ui::ListColumn& c : columns) headings << Q(c.heading);
    list->setHeaderLabels(headings);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        list->setColumnWidth(static_cast<int>(c), columns[c].width);
        list->headerItem()->setTextAlignment(static_cast<int>(c), ColumnAlignment(columns[c].align));
    }
}

void ApplyListView(QTreeWidget* list, const ui::ControlState& state) {
    ApplyColumns(list, state.columns);
    const QScrollBar* bar = list->verticalScrollBar();
    // Read before the rows change, because new rows raise the maximum: a bar at 40 of 40 would
    // seem to have left the end once the maximum is 50. A list short enough to need no scrolling
    // counts as being at its end.
    const bool followTail = (state.flags & ui::kFollowTail) && bar->value() >= bar->maximum();
    // Items are reused and the count is matched at the end, so rows that stay keep their items.
    // takeTopLevelItem gives up ownership, hence the delete: going from 5 items to 3 rows removes
    // index 4, then 3.
    while (list->topLevelItemCount() > static_cast<int>(state.rows.size()))
        delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
    while (list->topLevelItemCount() < static_cast<int>(state.rows.size())) list->addTopLevelItem(new QTreeWidgetItem);
    for (std::size_t r = 0; r < state.rows.size(); ++r) {
        QTreeWidgetItem* item = list->topLevelItem(static_cast<int>(r));
        for (std::size_t c = 0; c < state.columns.size(); ++c) {
            // A row with fewer cells than columns shows blanks; cells past the last column are not
            // shown.
            const QString text = c < state.rows[r].size() ? Q(state.rows[r][c]) : QString();
            if (item->text(static_cast<int>(c)) != text) item->setText(static_cast<int>(c), text);
            item->setTextAlignment(static_cast<int>(c), ColumnAlignment(state.columns[c].align));
        }
        // A selection of -1 matches no row, so the loop clears the old one.
        item->setSelected(static_cast<int>(r) == state.selection);
    }
    if (followTail) list->scrollToBottom();
}

}  // namespace

QWidget* CreateControlWidget(const ui::ControlState& state, ui::RendererWindow& window, QWidget* parent) {
    QWidget* widget = nullptr;
    // Every ControlKind needs a case here: without one, widget stays null and the setObjectName
    // call below would dereference it.
    switch (state.kind) {
        case ui::ControlKind::Static: {
            auto* label = new QLabel(parent);
            // Lets a double-click on a label reach the client area below, which reports it to the
            // window.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = label;
            break;
        }
        case ui::ControlKind::BlackFrame: widget = new ImageArea(true, parent); break;
        case ui::ControlKind::Picture: widget = new ImageArea(false, parent); break;
        case ui::ControlKind::GroupBox: widget = new GroupFrame(parent); break;
        case ui::ControlKind::Edit:
        case ui::ControlKind::IpAddress: widget = CreateEdit(state, window, parent); break;
        case ui::ControlKind::Button:
        case ui::ControlKind::DefaultButton:
        case ui::ControlKind::Radio:
        case ui::ControlKind::Check: widget = CreateButton(state, window, parent); break;
        case ui::ControlKind::ComboList:
        case ui::ControlKind::ComboEdit: widget = CreateCombo(state, window, parent); break;
        case ui::ControlKind::ListView: widget = CreateListView(state, window, parent); break;
        case ui::ControlKind::Progress: {
            auto* bar = new QProgressBar(parent);
            bar->setTextVisible(false);
            widget = bar;
            break;
        }
        case ui::ControlKind::ScrollBar: widget = CreateScrollBar(state, window, parent); break;
    }
    // Tests and accessibility find a control by its id.
    widget->setObjectName(QString::number(state.id));
    return widget;
}

void ApplyControlState(QWidget* widget, const ui::ControlState& state) {
    QRect geometry(state.rect.left, state.rect.top, state.rect.Width(), state.rect.Height());
    const QString text = Q(state.text);

    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
        // With a font 16 pixels high, a label of 32 wraps and one of 31 stays on one line.
        // MeasureBaseUnits uses the same two-line rule to decide which labels may not widen the
        // dialog.
        const bool multiLine = geometry.height() >= 2 * label->fontMetrics().height();
        label->setWordWrap(multiLine);
        label->setAlignment(TextAlignment(state.flags) | Qt::AlignTop);
        label->setFrameStyle(state.flags & ui::kSunken ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    } else if (auto* area = dynamic_cast<ImageArea*>(widget)) {
        area->SetImage(ToQImage(state.image));
        area->SetSunken(state.flags & ui::kSunken);
        // A bitmap shows whole, as it does when drawn over its frame.
        geometry.setWidth(std::max(geometry.width(), state.image.Width()));
        // Each axis takes the larger size: a 40 by 40 frame with a 64 by 32 image becomes 64 by
        // 40.
        geometry.setHeight(std::max(geometry.height(), state.image.Height()));
    } else if (auto* box = dynamic_cast<GroupFrame*>(widget)) {
        box->SetTitle(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setReadOnly(state.flags & ui::kReadOnly);
        // setText moves the caret to the end and drops the selection, so a text that is already
        // there is left alone while the user types.
        if (line->text() != text) {
            line->setText(text);
            // Filled by the program while the user is in it: typing replaces it.
            if (line->hasFocus() && !line->isReadOnly()) line->selectAll();
        }
        line->setEchoMode(state.flags & ui::kPassword ? QLineEdit::Password : QLineEdit::Normal);
        line->setAlignment(TextAlignment(state.flags) | Qt::AlignVCenter);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        if (plain->toPlainText() != text) plain->setPlainText(text);
        plain->setReadOnly(state.flags & ui::kReadOnly);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
        // setChecked has no effect on a button that is not checkable, so this comes first.
        button->setCheckable(state.kind == ui::ControlKind::Radio || state.kind == ui::ControlKind::Check);
        if (button->isCheckable()) button->setChecked(state.checked);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QStringList items;
        for (const auto& item : state.items) items << Q(item);
        QStringList current;
        for (int i = 0; i < combo->count(); ++i) current << combo->itemText(i);
        // Refilling drops the current entry and, in an editable box, the typed text, so an
        // unchanged list is kept.
        if (current != items) {
            combo->clear();
            combo->addItems(items);
            // The open list shows whole entries (a USB adapter's maker and serial number)
            // even where the closed field is narrow.
            combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) +
                                           combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
        }
        // Set even without a refill, and after one, since adding entries to an empty list can
        // select the first; -1 shows no entry.
        combo->setCurrentIndex(state.selection);
        if (combo->isEditable()) {
            // setCurrentIndex puts the entry's text into the field, so the model's own text is
            // applied after it.
            if (combo->currentText() != text) combo->setEditText(text);
            // A text longer than the field shows its beginning, where the names differ.
            if (!combo->lineEdit()->hasFocus()) combo->lineEdit()->setCursorPosition(0);
        }
        // A template gives a combo box the height of its open list; closed it is one line.
        geometry.setHeight(combo->sizeHint().height());
    } else if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
        ApplyListView(list, state);
    } else if (auto* sourced = dynamic_cast<SourcedList*>(widget)) {
        sourced->Apply(state);
    } else if (auto* progress = qobject_cast<QProgressBar*>(widget)) {
        // The range goes first, because QProgressBar ignores a value outside it.
        progress->setRange(state.range.min, std::max(state.range.min, state.range.max));
        progress->setValue(state.range.position);
    } else if (auto* scroll = qobject_cast<QScrollBar*>(widget)) {
        const int page = std::max(state.range.page, 0);
        // The highest position leaves the last page in view: 0 to 99 with a page of 10 stops at
        // 90, since 99 - 9 = 90. A page of 0 keeps 99, and a page larger than the range leaves the
        // single position min.
        scroll->setRange(state.range.min, std::max(state.range.min, state.range.max - std::max(page - 1, 0)));
        scroll->setPageStep(std::max(page, 1));
        scroll->setSliderPosition(state.range.position);
        scroll->setValue(state.range.position);
    }
    widget->setGeometry(geometry);
    widget->setEnabled(state.enabled);
    // Last, so a control that appears is already filled and placed.
    widget->setVisible(state.visible);
}

}  // namespace kalvio::qt
