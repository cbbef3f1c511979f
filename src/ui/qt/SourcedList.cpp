#include "ui/qt/SourcedList.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>

namespace kalvio::qt {

namespace {

// Rows read past this since the last reset are forgotten: a user scrolling through
// months of entries keeps no more than a few screens of them.
constexpr int kRowsKept = 1024;

}  // namespace

Qt::Alignment ColumnAlignment(ui::Align align) {
    switch (align) {
        case ui::Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
        case ui::Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

void SourcedRowsModel::Show(const std::shared_ptr<const ui::RowSource>& source,
                            const std::vector<ui::ListColumn>& columns) {
    if (source == source_ && columns == columns_) return;
    beginResetModel();
    source_ = source;
    columns_ = columns;
    read_.clear();
    endResetModel();
}

int SourcedRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !source_ ? 0 : static_cast<int>(source_->Count());
}

int SourcedRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

const QStringList& SourcedRowsModel::CellsOf(int row) const {
    if (const auto at = read_.constFind(row); at != read_.constEnd()) return *at;
    if (read_.size() >= kRowsKept) read_.clear();
    QStringList cells;
    for (const std::string& cell : source_->Cells(static_cast<std::size_t>(row))) cells << QString::fromStdString(cell);
    return *read_.insert(row, cells);
}

QVariant SourcedRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !source_ || index.column() >= static_cast<int>(columns_.size())) return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(ColumnAlignment(columns_[static_cast<std::size_t>(index.column())].align));
    if (role != Qt::DisplayRole) return {};
    return CellsOf(index.row()).value(index.column());
}

QVariant SourcedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size())) return {};
    const ui::ListColumn& column = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return QString::fromStdString(column.heading);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ColumnAlignment(column.align));
    return {};
}

SourcedList::SourcedList(QWidget* parent, std::function<void(int row)> chosen) : QTreeView(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Qt then lays out one row, not every row, to know their heights.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(false);
    setModel(&rows_);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, chosen = std::move(chosen)] {
        const QModelIndexList rows = selectionModel()->selectedRows();
        chosen(rows.isEmpty() ? -1 : rows.front().row());
    });
}

void SourcedList::Apply(const ui::ControlState& state) {
    const bool newColumns = state.columns != rows_.Columns();
    // A list that follows its tail keeps its place under a new source: at its end it
    // moves on to the newest row, elsewhere it stays where the user scrolled.
    const bool follows = state.flags & ui::kFollowTail;
    const int scrolled = verticalScrollBar()->value();
    const bool atEnd = scrolled >= verticalScrollBar()->maximum();
    const bool newSource = state.source != rows_.Source();
    rows_.Show(state.source, state.columns);
    // Widths are set once; a new source must not undo the user's resizing.
    if (newColumns)
        for (std::size_t c = 0; c < state.columns.size(); ++c)
            setColumnWidth(static_cast<int>(c), state.columns[c].width);
    const QModelIndexList selected = selectionModel()->selectedRows();
    const int shown = selected.isEmpty() ? -1 : selected.front().row();
    if (shown != state.selection) {
        if (state.selection < 0) {
            selectionModel()->clear();
        } else {
            const QModelIndex row = rows_.index(state.selection, 0);
            selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            if (!follows) scrollTo(row);
        }
    }
    if (follows && newSource) {
        if (atEnd)
            scrollToBottom();
        else
            verticalScrollBar()->setValue(scrolled);
    }
}

}  // namespace kalvio::qt
