#include "widgets/line_list_model.h"

#include "widgets/win1251.h"

#include <QString>

#include <algorithm>
#include <limits>
#include <span>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ui {

namespace {

// A view's rows are counted in int.
constexpr std::size_t MaxLines = std::numeric_limits<int>::max();
// Room a rewrite keeps for each line to grow by: a rating's " - 100%" and one more; untouched room costs nothing.
constexpr std::size_t RoomPerLine = 8;

} // namespace

LineListModel::LineListModel(QObject* parent) : QAbstractListModel(parent) {}

int LineListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count() || role != Qt::DisplayRole)
        return {};
    return FromWin1251(Line(index.row()));
}

std::string_view LineListModel::Line(int row) const {
    const auto at = static_cast<std::size_t>(row);
    const std::size_t start = at == 0 ? 0 : ends_[at - 1];
    return std::string_view(bytes_).substr(start, ends_[at] - start);
}

void LineListModel::Append(const std::vector<std::string>& lines) {
    if (lines.empty())
        return;
    if (lines.size() > MaxLines - ends_.size())
        throw std::length_error("too many lines");
    beginInsertRows({}, Count(), Count() + static_cast<int>(lines.size()) - 1);
    ends_.reserve(ends_.size() + lines.size());
    for (const std::string& line : lines) {
        bytes_ += line;
        ends_.push_back(bytes_.size());
    }
    endInsertRows();
}

void LineListModel::AppendPasted(QByteArrayView utf8, engine::LineEnds ends) {
    const std::size_t from = bytes_.size();
    bytes_.resize(from + static_cast<std::size_t>(utf8.size()));
    bytes_.resize(from + Utf8ToWin1251(std::string_view(utf8.data(), static_cast<std::size_t>(utf8.size())),
                                       bytes_.data() + from));
    EndPaste(from, ends);
}

void LineListModel::EndPaste(std::size_t from, engine::LineEnds ends) {
    const std::size_t before = ends_.size();
    // Room for every line the text can make, a line at each CR or LF, so that the ends are not moved as they grow;
    // room not used costs nothing.
    const std::string_view text = std::string_view(bytes_).substr(from);
    ends_.reserve(before + 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r')) +
                  static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    const std::size_t kept = engine::PastedLinesInPlace(std::span<char>(bytes_).subspan(from), ends, ends_, from);
    bytes_.resize(from + kept);
    if (ends_.size() > MaxLines) {
        ends_.resize(before);
        bytes_.resize(from);
        throw std::length_error("too many lines");
    }
    // The rows are told of once they are in place: the view asks nothing of them in between.
    beginInsertRows({}, static_cast<int>(before), Count() - 1);
    endInsertRows();
}

std::vector<bool> LineListModel::RewriteLines(const Rewrite& rewrite) {
    std::vector<bool> replaced(ends_.size());
    // Written beside the lines and taken over at the end, so that a rewrite that fails leaves the lines as they were.
    std::string rewritten;
    rewritten.reserve(bytes_.size() + RoomPerLine * ends_.size());
    std::vector<std::size_t> rewrittenEnds;
    rewrittenEnds.reserve(ends_.size());
    int first = -1, last = -1;
    std::size_t start = 0;
    for (std::size_t row = 0; row < ends_.size(); ++row) {
        const std::string_view line = std::string_view(bytes_).substr(start, ends_[row] - start);
        start = ends_[row];
        if (rewrite(line, rewritten)) {
            replaced[row] = true;
            if (first < 0)
                first = static_cast<int>(row);
            last = static_cast<int>(row);
        } else {
            rewritten += line;
        }
        rewrittenEnds.push_back(rewritten.size());
    }
    bytes_.swap(rewritten);
    ends_.swap(rewrittenEnds);
    if (first >= 0)
        emit dataChanged(index(first), index(last), {Qt::DisplayRole});
    return replaced;
}

void LineListModel::Clear() {
    beginResetModel();
    std::string().swap(bytes_);
    std::vector<std::size_t>().swap(ends_);
    endResetModel();
#if defined(__GLIBC__)
    // glibc keeps freed memory below its mapping threshold for later; a huge list's is handed back now.
    malloc_trim(0);
#endif
}

} // namespace ui
