#include "window/win1251_validator.h"

#include "widgets/win1251.h"

namespace ui {

Win1251Validator::Win1251Validator(QObject* parent) : QValidator(parent) {}

QValidator::State Win1251Validator::validate(QString& input, int& pos) const {
    const QString visible = Win1251Visible(input);
    if (visible.size() != input.size()) {
        // A character written in two units became one "?": the caret moves back by as many units as went.
        pos -= static_cast<int>(input.left(pos).size() - Win1251Visible(input.left(pos)).size());
    }
    input = visible;
    return Acceptable;
}

} // namespace ui
