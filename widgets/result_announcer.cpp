#include "widgets/result_announcer.h"

#include <QAccessible>
#include <QWidget>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleWidget>
#endif

namespace ui {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
namespace {

const QLatin1String NotificationName("ResultAnnouncer");

// The notification is a plain widget, known by its name: Qt asks the factories for each class of an object in turn,
// a plain widget's only class is QWidget, and the program names no other widget so.
QAccessibleInterface* NotificationFor(const QString& className, QObject* object) {
    if (className == QLatin1String("QWidget") && object->objectName() == NotificationName)
        if (auto* notification = qobject_cast<QWidget*>(object))
            return new QAccessibleWidget(notification, QAccessible::Notification);
    return nullptr;
}

QWidget& MakeNotification(QWidget& window) {
    static const bool accessible = [] {
        QAccessible::installFactory(&NotificationFor);
        return true;
    }();
    Q_UNUSED(accessible);
    auto* notification = new QWidget(&window);
    // Named before anything asks for its accessible interface, which Qt makes once.
    notification->setObjectName(NotificationName);
    notification->setFocusPolicy(Qt::NoFocus);
    notification->setAttribute(Qt::WA_TransparentForMouseEvents);
    notification->setGeometry(0, 0, 0, 0);
    notification->hide();
    return *notification;
}

} // namespace

ResultAnnouncer::ResultAnnouncer(QWidget* window) : QObject(window), notification_(MakeNotification(*window)) {}
#else
ResultAnnouncer::ResultAnnouncer(QWidget* window) : QObject(window) {}
#endif

ResultAnnouncer& ResultAnnouncer::Of(QWidget& window) {
    if (auto* announcer = window.findChild<ResultAnnouncer*>(QString(), Qt::FindDirectChildrenOnly))
        return *announcer;
    return *new ResultAnnouncer(&window);
}

void ResultAnnouncer::Announce(const QString& text) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    notification_.hide();
    notification_.setAccessibleName(text);
    notification_.show();
#else
    // From the window, which a screen reader presents whatever holds the focus; politely, after what it is saying.
    QAccessibleAnnouncementEvent event(parent(), text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#endif
}

} // namespace ui
