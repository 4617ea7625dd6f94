#pragma once

#include <QFile>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTextStream>

// One control of the window's design as the tests record it in window_design.txt, the record the shell tests click
// by: its place and size in the single and the list mode, and whether it shows in each.
struct DesignedControl {
    QString name;
    QRect single;
    bool shownSingle = false;
    QRect list;
    bool shownList = false;
};

// Every control of the record, in its order; empty when the record cannot be read.
inline QList<DesignedControl> WindowDesign() {
    QList<DesignedControl> controls;
    QFile file(QStringLiteral(KESTRILO_WINDOW_DESIGN));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return controls;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() != 10)
            return {};
        const QString shown = f[9];
        controls.append({f[0], QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()),
                         shown == QLatin1String("both") || shown == QLatin1String("single"),
                         QRect(f[5].toInt(), f[6].toInt(), f[7].toInt(), f[8].toInt()),
                         shown == QLatin1String("both") || shown == QLatin1String("list")});
    }
    return controls;
}

// The control of that name in the record; one without a name where the record has none.
inline DesignedControl Designed(const QString& name) {
    for (const DesignedControl& control : WindowDesign())
        if (control.name == name)
            return control;
    return {};
}
