#pragma once

#include "engine/list_lines.h"

#include <QAbstractListModel>
#include <QByteArrayView>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The list's lines, kept as Windows-1251 bytes one after another in one buffer, with where each ends: a line costs
// its bytes and one offset, whatever the number of lines, and becomes text only when the view asks for it. Lines are
// added at the end, rewritten in one pass, or all removed; what they held goes back to the system when they are.
class LineListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit LineListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    int Count() const { return static_cast<int>(ends_.size()); }
    // A line's bytes, valid until the lines change.
    std::string_view Line(int row) const;

    // Adds the lines at the end.
    void Append(const std::vector<std::string>& lines);
    // Adds the lines that pasting the UTF-8 text makes (engine::PastedLinesInPlace), converted to Windows-1251 straight
    // into the buffer, so that no other copy of the text is made.
    void AppendPasted(QByteArrayView utf8, engine::LineEnds ends);

    // Calls `rewrite` for every line, in order, with the line and the lines' new buffer: it appends the line's new
    // text to the buffer and returns true, or returns false, appending nothing, to keep the line. The rows replaced
    // are flagged in what it returns.
    using Rewrite = std::function<bool(std::string_view line, std::string& buffer)>;
    std::vector<bool> RewriteLines(const Rewrite& rewrite);

    // Removes every line and hands the memory they took back.
    void Clear();

private:
    // Splits the converted text that ends the buffer from `from` on into lines and tells the view of them.
    void EndPaste(std::size_t from, engine::LineEnds ends);

    std::string bytes_;
    std::vector<std::size_t> ends_; // where each line ends in bytes_; it starts where the one before ends
};

} // namespace ui
