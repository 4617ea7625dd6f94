#pragma once

#include "test_doubles.h"

#include "widgets/line_list_model.h"
#include "widgets/list_box.h"
#include "widgets/win1251.h"
#include "window/main_form.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

// Adds the lines at the list's end, as Generate adds its lines.
inline void AddLines(ui::ListBox* list, const QStringList& lines) {
    std::vector<std::string> bytes;
    for (const QString& line : lines)
        bytes.push_back(ui::ToWin1251(line));
    list->Lines().Append(bytes);
}

// A line of the list as the view shows it.
inline QString LineText(const ui::ListBox* list, int row) {
    return list->model()->index(row, 0).data().toString();
}

// The sideways scroll width fitted to every line of the list: the widest plus the sizing frame, 1 plus it when empty.
inline int FittedExtent(const ui::ListBox* list) {
    int widest = 1;
    for (int row = 0; row < list->count(); ++row)
        widest = std::max(widest, list->LineWidth(ui::ToWin1251(LineText(list, row))));
    return widest + ui::SizingFrameWidth;
}

// The main window with the test's dialogs and clipboard, and ways to read its list.
struct FormUnderTest {
    RecordingDialogs dialogs;
    SwitchableClipboard clipboard;
    TMainForm window;

    FormUnderTest() {
        window.SetDialogs(&dialogs);
        window.SetClipboard(&clipboard);
    }

    // The control of that name; nullptr when there is none, which the caller checks before use.
    QWidget* Control(const QString& name) const { return window.findChild<QWidget*>(name); }

    QStringList Lines() const {
        QStringList lines;
        for (int row = 0; row < window.GnrtdList->count(); ++row)
            lines.append(LineText(window.GnrtdList, row));
        return lines;
    }

    QList<int> SelectedRows() const {
        QList<int> rows;
        for (int row = 0; row < window.GnrtdList->count(); ++row)
            if (window.GnrtdList->selectionModel()->isRowSelected(row))
                rows.append(row);
        return rows;
    }
};
