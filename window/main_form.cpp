#include "window/main_form.h"

#include "clipboard/clipboard.h"
#include "widgets/arrow_key_focus.h"
#include "widgets/covered_control.h"
#include "widgets/labeled_edit.h"
#include "widgets/list_box.h"
#include "widgets/long_text_caret.h"
#include "widgets/spin_button.h"
#include "widgets/window_scale.h"
#include "window/application_look.h"
#include "window/application_title.h"
#include "window/field_clipboard_commands.h"
#include "window/message_box_dialogs.h"
#include "window/win1251_validator.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <limits>
#include <type_traits>
#include <variant>
#include <vector>

// The window's construction and wiring: its controls, their names, tab order and events. What the commands do is in
// main_form_commands.cpp.

namespace {

constexpr int ClientWidth = 331;
constexpr int ButtonsBottomGap = 28; // the buttons are anchored to the bottom edge, their top this far above it

enum class In { Window, OptsBox };
enum Start : bool { Unchecked = false, Checked = true };

template <class Control> using Field = Control* TMainForm::*;

// A control of the design: the form's field that holds it, its caption (a field's first text; none for the controls
// made without one), its place in the window or in the group box, and whether a box or radio button starts checked.
struct DesignControl {
    std::variant<Field<QGroupBox>, Field<QCheckBox>, Field<QRadioButton>, Field<QLabel>, Field<QLineEdit>,
                 Field<QPushButton>, Field<ui::SpinButton>, Field<ui::ListBox>, Field<ui::LabeledEdit>>
        field;
    const char16_t* caption;
    QRect geometry;
    In in = In::Window;
    Start checked = Unchecked;
};

// The window's controls in the order they are made, which is the order they lie in: three controls share the output
// place, the list above the strength field, which lies above the password field. The group box comes before its boxes.
// The tests compare the window against tests/window_design.txt, their own record of these places.
constexpr DesignControl DesignControls[] = {
    {&TMainForm::OptsBox, u"Пароль из:", {0, 0, 105, 121}},
    {&TMainForm::Digits, u"Цифры", {8, 24, 80, 17}, In::OptsBox, Checked},
    {&TMainForm::Words, u"Буквы", {8, 40, 80, 17}, In::OptsBox, Checked},
    {&TMainForm::UCase, u"Б буквы", {8, 56, 80, 17}, In::OptsBox},
    {&TMainForm::Symbols, u"Спецсимволы", {8, 72, 90, 17}, In::OptsBox},
    {&TMainForm::DictRedact, u"свой словарь", {8, 98, 89, 17}, In::OptsBox},
    {&TMainForm::LengthLbl, u"Кол-во знаков в пароле:", {112, 7, 145, 13}},
    {&TMainForm::PassLength, u"1", {256, 4, 49, 21}},
    {&TMainForm::UpDownBtn, nullptr, {307, 4, 15, 20}},
    {&TMainForm::OnePass, u"один пароль", {120, 26, 89, 15}, In::Window, Checked},
    {&TMainForm::PassList, u"лист паролей", {224, 26, 97, 15}},
    {&TMainForm::DictLbl, u"Буквы/символы для будущего пароля:", {112, 44, 201, 13}},
    {&TMainForm::Dict, nullptr, {112, 60, 217, 21}},
    {&TMainForm::PassLbl, u"Пароль:", {112, 84, 73, 13}},
    {&TMainForm::OwnPass, u"свой пароль", {216, 83, 89, 16}},
    {&TMainForm::GnrtdPass, nullptr, {112, 100, 217, 21}},
    {&TMainForm::PStrength, nullptr, {288, 100, 41, 21}},
    {&TMainForm::GnrtdList, nullptr, {112, 100, 217, 21}},
    {&TMainForm::PassCount, nullptr, {10, 145, 57, 21}},
    {&TMainForm::GenBtn, u"Генерировать", {4, 128, 80, 25}},
    {&TMainForm::CheckBtn, u"Проверить", {88, 128, 75, 25}},
    {&TMainForm::CopyBtn, u"Копировать", {168, 128, 75, 25}},
    {&TMainForm::ExitBtn, u"Выход", {248, 128, 75, 25}},
};

// Makes a control of the design with what every control of its kind has.
template <class Control> Control* Make(Field<Control>, const DesignControl& design, QWidget* parent) {
    Control* control = nullptr;
    if constexpr (std::is_constructible_v<Control, QString, QWidget*>)
        control = new Control(design.caption ? QString::fromUtf16(design.caption) : QString(), parent);
    else
        control = new Control(parent);
    control->setGeometry(design.geometry);
    if constexpr (std::is_same_v<Control, QCheckBox> || std::is_same_v<Control, QRadioButton>)
        control->setChecked(design.checked);
    if constexpr (std::is_same_v<Control, QLineEdit>) {
        control->setValidator(new ui::Win1251Validator(control));
        control->setMaxLength(std::numeric_limits<int>::max()); // no limit of its own, where Qt's is 32,767
    }
    // No button is the window's default, but Enter clicks the one with the focus.
    if constexpr (std::is_same_v<Control, QPushButton>)
        control->setAutoDefault(true);
    return control;
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent), ownDialogs_(std::make_unique<ui::MessageBoxDialogs>(this)),
      ownClipboard_(std::make_unique<ui::Clipboard>()), dialogs_(ownDialogs_.get()), clipboard_(ownClipboard_.get()) {
    CreateControls();
    NameControls();
    SetTabOrder();
    SetAccessibleNames();
    // The description is applied without running any handler; the events are wired only now.
    ConnectEvents();
    CheckBoxSelClick();
    new ui::LongTextCaret(this);
}

TMainForm::~TMainForm() = default;

void TMainForm::SetDialogs(ui::Dialogs* dialogs) {
    dialogs_ = dialogs ? dialogs : ownDialogs_.get();
}

void TMainForm::SetClipboard(ui::Clipboard* clipboard) {
    clipboard_ = clipboard ? clipboard : ownClipboard_.get();
}

void TMainForm::CreateControls() {
    setWindowTitle(ui::WindowCaption());
    setFont(ui::DesignFont());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    // The face is the palette's window colour, the system's face colour in Qt, so that a dark or high-contrast
    // scheme the user chose reaches it.
    setAutoFillBackground(true);

    for (const DesignControl& design : DesignControls) {
        QWidget* parent = design.in == In::OptsBox ? static_cast<QWidget*>(OptsBox) : this;
        std::visit([&](auto field) { this->*field = Make(field, design, parent); }, design.field);
    }

    PassLength->setMaxLength(3);
    PassLength->setToolTip(QStringLiteral("Знаков в пароле"));
    LengthLbl->setBuddy(PassLength);
    UpDownBtn->SetBuddy(PassLength, 1, MaxLength);

    Dict->setReadOnly(true);
    DictLbl->setBuddy(Dict);

    GnrtdPass->setReadOnly(true);
    GnrtdPass->setContextMenuPolicy(Qt::CustomContextMenu);
    PassLbl->setBuddy(GnrtdPass);
    PStrength->setReadOnly(true);
    PStrength->hide();
    GnrtdList->setContextMenuPolicy(Qt::CustomContextMenu);
    GnrtdList->hide();
    new ui::CoveredControl(GnrtdList, PStrength);

    PassCount->setText(QStringLiteral("1"));
    PassCount->setMaxLength(4);
    PassCount->setValidator(new ui::Win1251Validator(PassCount));
    PassCount->EditLabel()->setText(QStringLiteral("Сколько паролей?"));
    PassCount->EditLabel()->resize(93, 13);
    PassCount->PlaceLabel();
    PassCount->hide();

    CheckBtn->setEnabled(false);

    PopupMenu = new QMenu(this);
    N1 = PopupMenu->addAction(QStringLiteral("Выделить всё"));
    N2 = PopupMenu->addAction(QStringLiteral("Копировать"));
    N3 = PopupMenu->addAction(QStringLiteral("Вставить"));
    N4 = PopupMenu->addSeparator();
    N5 = PopupMenu->addAction(QStringLiteral("Очистить"));
}

void TMainForm::ConnectEvents() {
    connect(GenBtn, &QPushButton::clicked, this, &TMainForm::GenBtnClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TMainForm::ExitBtnClick);
    connect(CopyBtn, &QPushButton::clicked, this, &TMainForm::CopyBtnClick);
    connect(CheckBtn, &QPushButton::clicked, this, &TMainForm::CheckBtnClick);
    connect(UpDownBtn, &ui::SpinButton::upClicked, this, &TMainForm::UpDownBtnUpClick);
    connect(UpDownBtn, &ui::SpinButton::downClicked, this, &TMainForm::UpDownBtnDownClick);

    // A check box's handler runs on every change of its state, the program's own changes included.
    connect(DictRedact, &QCheckBox::toggled, this, &TMainForm::DictRedactClick);
    connect(OwnPass, &QCheckBox::toggled, this, &TMainForm::OwnPassClick);
    for (QCheckBox* box : {Digits, Words, UCase, Symbols})
        connect(box, &QCheckBox::toggled, this, &TMainForm::CheckBoxSelClick);

    // A radio button's handler runs only when it becomes checked: once per change of the output mode. Only the
    // checked one is a tab stop; a click still gives the other the focus.
    for (QRadioButton* mode : {OnePass, PassList}) {
        const auto tabStopWhenChecked = [mode](bool checked) {
            mode->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
        };
        tabStopWhenChecked(mode->isChecked());
        connect(mode, &QRadioButton::toggled, this, tabStopWhenChecked);
        connect(mode, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                GenTypeClick();
        });
    }

    connect(N1, &QAction::triggered, this, &TMainForm::N1Click);
    connect(N2, &QAction::triggered, this, &TMainForm::CopyBtnClick);
    connect(N3, &QAction::triggered, this, &TMainForm::N3Click);
    connect(N5, &QAction::triggered, this, &TMainForm::N5Click);
    connect(GnrtdList, &ui::ListBox::copyRequested, this, &TMainForm::CopyBtnClick);
    // The paste keys are the menu's Вставить, enabled as the menu would show it.
    connect(GnrtdList, &ui::ListBox::pasteRequested, this, [this] {
        PopupMenuPopup();
        if (N3->isEnabled())
            N3Click();
    });
    connect(PopupMenu, &QMenu::aboutToShow, this, &TMainForm::PopupMenuPopup);
    connect(GnrtdPass, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { ShowPopupMenu(GnrtdPass, pos); });
    connect(GnrtdList, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { ShowPopupMenu(GnrtdList->viewport(), pos); });
    auto* editClipboard = new ui::FieldClipboardCommands([this] { return clipboard_; }, this);
    editClipboard->SetRefusalBox([this](const QString& text) { dialogs_->ShowError(text); });
    for (QLineEdit* edit : {PassLength, Dict, GnrtdPass, PStrength, static_cast<QLineEdit*>(PassCount)})
        editClipboard->Watch(edit);
}

void TMainForm::SetTabOrder() {
    // Each parent's controls in tab order; the group box, first on the window, holds the class switches.
    const std::vector<QWidget*> boxControls{DictRedact, Digits, Words, UCase, Symbols};
    const std::vector<QWidget*> windowControls{GnrtdPass, GenBtn,    ExitBtn,   PassLength, CopyBtn,
                                               Dict,      UpDownBtn, CheckBtn,  OwnPass,    OnePass,
                                               PassList,  PStrength, GnrtdList, PassCount};
    // Qt chains only controls that take the focus. The spin button, which Tab never stops at, is chained while it
    // does, so that Tab from it, when the arrow keys gave it the focus, goes on to its neighbour.
    const Qt::FocusPolicy spinPolicy = UpDownBtn->focusPolicy();
    UpDownBtn->setFocusPolicy(Qt::TabFocus);
    QWidget* previous = nullptr;
    for (const std::vector<QWidget*>* controls : {&boxControls, &windowControls})
        for (QWidget* control : *controls) {
            if (previous)
                setTabOrder(previous, control);
            previous = control;
        }
    UpDownBtn->setFocusPolicy(spinPolicy);

    auto* arrowKeys = new ui::ArrowKeyFocus(this);
    arrowKeys->AddControls(boxControls);
    arrowKeys->AddControls(windowControls);
}

void TMainForm::NameControls() {
    const std::pair<QObject*, const char*> names[] = {{OptsBox, "OptsBox"},
                                                      {GnrtdPass, "GnrtdPass"},
                                                      {GenBtn, "GenBtn"},
                                                      {ExitBtn, "ExitBtn"},
                                                      {PassLength, "PassLength"},
                                                      {CopyBtn, "CopyBtn"},
                                                      {Dict, "Dict"},
                                                      {PassLbl, "PassLbl"},
                                                      {DictLbl, "DictLbl"},
                                                      {LengthLbl, "LengthLbl"},
                                                      {UpDownBtn, "UpDownBtn"},
                                                      {DictRedact, "DictRedact"},
                                                      {CheckBtn, "CheckBtn"},
                                                      {OwnPass, "OwnPass"},
                                                      {Digits, "Digits"},
                                                      {Words, "Words"},
                                                      {UCase, "UCase"},
                                                      {Symbols, "Symbols"},
                                                      {OnePass, "OnePass"},
                                                      {PassList, "PassList"},
                                                      {PStrength, "PStrength"},
                                                      {GnrtdList, "GnrtdList"},
                                                      {PassCount, "PassCount"},
                                                      {PopupMenu, "PopupMenu"},
                                                      {N2, "N2"},
                                                      {N3, "N3"},
                                                      {N1, "N1"},
                                                      {N4, "N4"},
                                                      {N5, "N5"}};
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
    setObjectName(QStringLiteral("MainForm"));
}

void TMainForm::SetAccessibleNames() {
    // Captioned controls are named by their captions; the edits and the list by the labels that name them.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             Digits, Words, UCase, Symbols, DictRedact, OnePass, PassList, OwnPass, GenBtn, CheckBtn, CopyBtn, ExitBtn})
        button->setAccessibleName(button->text());
    OptsBox->setAccessibleName(OptsBox->title());
    PassLength->setAccessibleName(LengthLbl->text());
    Dict->setAccessibleName(DictLbl->text());
    GnrtdPass->setAccessibleName(PassLbl->text());
    GnrtdList->setAccessibleName(PassLbl->text());
    PStrength->setAccessibleName(QStringLiteral("Стойкость пароля"));
    PassCount->setAccessibleName(PassCount->EditLabel()->text());
    UpDownBtn->setAccessibleName(PassLength->toolTip());
    UpDownBtn->setAccessibleDescription(QStringLiteral("Больше или меньше знаков в пароле"));
    PopupMenu->setAccessibleName(PassLbl->text());
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FollowBottomEdge();
    // The window has its mode's size and no other, but a compositor may configure it to one it had before (mutter 48
    // does whenever the window loses or gets the keyboard), and Qt takes that: once the compositor's configures of the
    // moment are through, the window takes its own size back.
    if (event->size() != minimumSize() && minimumSize() == maximumSize())
        QTimer::singleShot(FixedSizeRestoreDelay, this, [this] {
            if (minimumSize() == maximumSize() && windowHandle() && windowHandle()->size() != minimumSize())
                windowHandle()->resize(minimumSize());
        });
}

void TMainForm::FollowBottomEdge() {
    for (QPushButton* button : {GenBtn, CheckBtn, CopyBtn, ExitBtn})
        button->move(button->x(),
                     height() - ui::WindowScale::Pixels(*this, ButtonsBottomGap, ClientHeight - ButtonsBottomGap));
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
    // Shift+F10 opens the focused control's context menu, where the menu key opens it.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        if (QWidget* focused = focusWidget()) {
            const QPoint pos = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, pos, focused->mapToGlobal(pos), event->modifiers());
            QCoreApplication::sendEvent(focused, &menu);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    if (const QScreen* desktop = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TMainForm::ShowPopupMenu(QWidget* control, QPoint pos) {
    PopupMenu->popup(control->mapToGlobal(pos));
}
