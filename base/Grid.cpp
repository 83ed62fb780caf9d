/*
 * Keeps an editable table of text cells as a Qt table model. Each data row is a RowData holding
 * that row's header, cell texts, back colors and cell types. Each of its per-column vectors stays
 * as long as `captions_`, whose size is the column count. Row -1 addresses the column captions and
 * column -1 the row headers. Every change of shape is wrapped in the model's begin/end calls, and
 * every edit emits `dataChanged` or `headerDataChanged`, so an attached view stays in step.
 */
#include "base/Grid.h"

#include <QColor>

#include "base/AppError.h"
#include "base/BgrColor.h"

namespace {
// The grid component's "subscript out of range".
constexpr qint32 kOutOfRange = 381;
}  // namespace

Grid::Grid(bool hasRowHeaders, QObject* parent)
    : QAbstractTableModel(parent), hasRowHeaders_(hasRowHeaders) {}

// The one bounds gate for row indices: every row access below goes through it and throws before
// touching `cells_`.
Grid::RowData& Grid::At(int row) {
    if (row < 0 || row >= Rows())
        throw AppError(kOutOfRange, QString("Invalid row index %1").arg(row));
    return cells_[row];
}

// The const is cast away only to share the check; the reference handed back is const again.
const Grid::RowData& Grid::At(int row) const { return const_cast<Grid*>(this)->At(row); }

void Grid::CheckCol(int col) const {
    if (col < 0 || col >= Cols())
        throw AppError(kOutOfRange, QString("Invalid column index %1").arg(col));
}

// Grows or trims at the end only: 3 rows set to 5 inserts 2 blank rows at position 3. An equal
// count does nothing and emits nothing.
void Grid::SetRows(int rows) {
    if (rows < 0) throw AppError(kOutOfRange, QString("Invalid row count %1").arg(rows));
    if (rows > Rows())
        InsertRows(Rows(), rows - Rows());
    else if (rows < Rows())
        RemoveRows(rows, Rows() - rows);
}

void Grid::SetCols(int cols) {
    if (cols < 0) throw AppError(kOutOfRange, QString("Invalid column count %1").arg(cols));
    if (cols > Cols()) {
        InsertCols(Cols(), cols - Cols());
    } else if (cols < Cols()) {
        // The model must be told before resizing so the view still sees the old count; going from
        // 4 columns to 2 removes 2..3. Every per-row vector is cut with the captions so all stay
        // `Cols()` long.
        beginRemoveColumns({}, cols, Cols() - 1);
        captions_.resize(cols);
        colTypes_.resize(cols);
        for (RowData& r : cells_) {
            r.cells.resize(cols);
            r.colors.resize(cols);
            r.types.resize(cols);
        }
        endRemoveColumns();
    }
}

QString Grid::CellText(int row, int col) const {
    if (row == -1) {
        // The corner cell (-1, -1) has no text and needs no check.
        if (col == -1) return {};
        CheckCol(col);
        return captions_[col];
    }
    const RowData& r = At(row);
    if (col == -1) return r.header;
    CheckCol(col);
    return r.cells[col];
}

void Grid::SetCellText(int row, int col, const QString& text) {
    if (row == -1) {
        CheckCol(col);
        captions_[col] = text;
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    RowData& r = At(row);
    if (col == -1) {
        r.header = text;
        emit headerDataChanged(Qt::Vertical, row, row);
        return;
    }
    CheckCol(col);
    r.cells[col] = text;
    // Only the one cell's display and edit roles are reported, so the view repaints that cell
    // alone.
    emit dataChanged(index(row, col), index(row, col), {Qt::DisplayRole, Qt::EditRole});
}

void Grid::InsertRows(int at, int count) {
    if (at < 0 || at > Rows() || count < 0)
        throw AppError(kOutOfRange, QString("Invalid row position %1").arg(at));
    // Returns before `beginInsertRows`, whose range `at..at-1` would be empty and invalid for a
    // count of 0.
    if (count == 0) return;
    beginInsertRows({}, at, at + count - 1);
    RowData blank;
    // A new row gets one entry per existing column. Color 0 means unset, and type -1 makes
    // `CellType` fall back to the column's type.
    blank.cells = QStringList(Cols(), QString());
    blank.colors = QVector<int>(Cols(), 0);
    blank.types = QVector<int>(Cols(), -1);
    cells_.insert(at, count, blank);
    endInsertRows();
}

void Grid::InsertCols(int at, int count) {
    if (at < 0 || at > Cols() || count < 0)
        throw AppError(kOutOfRange, QString("Invalid column position %1").arg(at));
    if (count == 0) return;
    beginInsertColumns({}, at, at + count - 1);
    // Inserting blanks `count` times at the same `at` pushes earlier ones right; being alike,
    // their order does not matter. Every row's vectors get the same insert to stay aligned with
    // the captions.
    for (int i = 0; i < count; ++i) {
        captions_.insert(at, QString());
        colTypes_.insert(at, 0);
        for (RowData& r : cells_) {
            r.cells.insert(at, QString());
            r.colors.insert(at, 0);
            r.types.insert(at, -1);
        }
    }
    endInsertColumns();
}

void Grid::RemoveRows(int at, int count) {
    // `at + count` may equal `Rows()`: with 5 rows, `at` 3 and `count` 2 removes the last two.
    if (at < 0 || count < 0 || at + count > Rows())
        throw AppError(kOutOfRange, QString("Invalid row position %1").arg(at));
    if (count == 0) return;
    beginRemoveRows({}, at, at + count - 1);
    cells_.remove(at, count);
    endRemoveRows();
}

int Grid::RowHeight(int row) const { return At(row).height; }

// Height is not model data: the view applies it from `rowHeightChanged`.
void Grid::SetRowHeight(int row, int height) {
    At(row).height = height;
    emit rowHeightChanged(row, height);
}

// Widths are kept in a hash keyed by column, so -1 (the row-header column) is stored like any
// other. The view reads them again on `layoutSettingsChanged`.
void Grid::SetColWidthPercent(int col, int percent) {
    widthPercents_[col] = percent;
    emit layoutSettingsChanged();
}

void Grid::SetColWidth(int col, int width) {
    widths_[col] = width;
    emit layoutSettingsChanged();
}

void Grid::SetColCellType(int col, int type) {
    CheckCol(col);
    colTypes_[col] = type;
}

void Grid::SetCellType(int row, int col, int type) {
    CheckCol(col);
    At(row).types[col] = type;
}

// A cell's own type wins when it is 0 or more. With column type 5, a cell of -1 answers 5 and a
// cell of 3 answers 3.
int Grid::CellType(int row, int col) const {
    CheckCol(col);
    const int own = At(row).types[col];
    return own >= 0 ? own : colTypes_[col];
}

void Grid::ComboClear() {
    comboItems_.clear();
    comboNotes_.clear();
    // The list index is reset with the list, since an old index would point into entries that are
    // gone.
    listIndex_ = -1;
}

// Items and notes grow together, so entry i of one always belongs to entry i of the other.
void Grid::ComboAddItem(const QString& text, const QString& note) {
    comboItems_.append(text);
    comboNotes_.append(note);
}

void Grid::SetCellBackColor(int row, int col, int color) {
    CheckCol(col);
    At(row).colors[col] = color;
    emit dataChanged(index(row, col), index(row, col), {Qt::BackgroundRole});
}

int Grid::CellBackColor(int row, int col) const {
    CheckCol(col);
    return At(row).colors[col];
}

int Grid::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Rows(); }

int Grid::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Cols(); }

QVariant Grid::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const RowData& r = cells_[index.row()];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return r.cells[index.column()];
        case Qt::BackgroundRole:
            // A color of 0 gives a null variant, so the view keeps its default background. Any
            // other value is turned from &HBBGGRR into a QColor by `FromBgr`.
            return r.colors[index.column()] ? QVariant(FromBgr(r.colors[index.column()]))
                                            : QVariant();
        default:
            return {};
    }
}

bool Grid::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Edits go through `SetCellText`, so they emit the same `dataChanged` as program edits.
    if (!index.isValid() || role != Qt::EditRole) return false;
    SetCellText(index.row(), index.column(), value.toString());
    return true;
}

QVariant Grid::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return section < Cols() ? QVariant(captions_[section]) : QVariant();
    return section < Rows() ? QVariant(cells_[section].header) : QVariant();
}

Qt::ItemFlags Grid::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}
