#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QTreeView>
#include <functional>
#include <memory>
#include <vector>

#include "ui/ControlState.h"

namespace kalvio::qt {

// A list column's alignment as Qt places text.
Qt::Alignment ColumnAlignment(ui::Align align);

// The rows of a ui::RowSource as Qt asks for them: only the rows a view paints are read,
// each once while it stays in view, so 100,000 rows cost what the visible ones cost.
class SourcedRowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // One reset when the source or the columns differ from those shown; none otherwise.
    void Show(const std::shared_ptr<const ui::RowSource>& source, const std::vector<ui::ListColumn>& columns);
    const std::vector<ui::ListColumn>& Columns() const { return columns_; }
    const std::shared_ptr<const ui::RowSource>& Source() const { return source_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const QStringList& CellsOf(int row) const;

    std::shared_ptr<const ui::RowSource> source_;
    std::vector<ui::ListColumn> columns_;
    mutable QHash<int, QStringList> read_;  // the rows read since the last reset, a screenful or so
};

// A list view (report mode, one row chosen at a time) over a SourcedRowsModel; a choice
// goes to `chosen`.
class SourcedList : public QTreeView {
public:
    SourcedList(QWidget* parent, std::function<void(int row)> chosen);
    void Apply(const ui::ControlState& state);

private:
    SourcedRowsModel rows_;
};

}  // namespace kalvio::qt
