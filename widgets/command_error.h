#pragma once

#include <QString>

#include <stdexcept>

namespace ui {

// An error that ends the running command; the window shows its text in the error box.
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& Message() const { return message_; }

private:
    QString message_;
};

} // namespace ui
