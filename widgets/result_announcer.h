#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

class QWidget;

namespace ui {

// Lets a screen reader speak a command's result as it appears. Qt 6.8 and later send an announcement, which AT-SPI
// carries to the screen reader as it is. Qt 6.4 has no announcement event, and the new description or name of the
// focused button reaches AT-SPI without its text; but screen readers speak a notification as it is shown. There the
// announcer keeps such a notification: an empty, invisible-sized child of the window that shows itself again, named
// with the result, for each announcement.
class ResultAnnouncer : public QObject {
    Q_OBJECT

public:
    explicit ResultAnnouncer(QWidget* window);

    // The window's announcer, made the first time it is asked for.
    static ResultAnnouncer& Of(QWidget& window);

    void Announce(const QString& text);

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
private:
    QWidget& notification_;
#endif
};

} // namespace ui
