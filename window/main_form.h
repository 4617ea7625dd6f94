#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace ui {
class Clipboard;
class Dialogs;
class LabeledEdit;
class ListBox;
class SpinButton;
} // namespace ui

// The program's one window. Every command reads what it needs from the controls when it runs and writes its
// results back into them: the controls hold the window's state, their sizes and visibility among it, since the mode
// handlers (OwnPassClick, GenTypeClick) change those by the design's amounts from what they are, as the design does,
// rather than set them from the checked boxes. Beside the controls the window keeps only the dialogs and clipboard it
// uses, whether it has been placed on screen yet, and its size in the single mode while the list mode shows. Built and
// wired in main_form.cpp; the commands, one handler each, are in main_form_commands.cpp.
class TMainForm : public QWidget {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The dialogs and the clipboard the commands use; tests put in their own. The form does not own them.
    void SetDialogs(ui::Dialogs* dialogs);
    void SetClipboard(ui::Clipboard* clipboard);
    // The clipboard the commands use, which the program hands over at its end.
    ui::Clipboard& ClipboardInUse() const { return *clipboard_; }

    // The controls and menu items under the design's names, each with what the user sees.
    QGroupBox* OptsBox;        // the "Пароль из:" group around the class boxes and the own-alphabet box
    QLineEdit* GnrtdPass;      // the password field: the generated password, or the own password being rated
    QPushButton* GenBtn;       // Генерировать: a new password or list
    QPushButton* ExitBtn;      // Выход: ends the program
    QLineEdit* PassLength;     // the password's length, 1 to 255, beside the spin button
    QPushButton* CopyBtn;      // Копировать: the password, or the selected lines' passwords, to the clipboard
    QLineEdit* Dict;           // the alphabet passwords are drawn from, editable while DictRedact is checked
    QLabel* PassLbl;           // "Пароль:", above the password field
    QLabel* DictLbl;           // "Буквы/символы для будущего пароля:", above the alphabet
    QLabel* LengthLbl;         // "Кол-во знаков в пароле:", left of the length
    ui::SpinButton* UpDownBtn; // the spin button's up and down halves, a character more or fewer
    QCheckBox* DictRedact;     // "свой словарь": the alphabet typed by hand instead of the class boxes'
    QPushButton* CheckBtn;     // Проверить: rates the own password, or the list's unrated lines
    QCheckBox* OwnPass;        // "свой пароль": the own-password mode, passwords typed or pasted to be rated
    QCheckBox* Digits;         // "Цифры", the digits
    QCheckBox* Words;          // "Буквы", the lower-case letters
    QCheckBox* UCase;          // "Б буквы", the upper-case letters
    QCheckBox* Symbols;        // "Спецсимволы", the special characters
    QRadioButton* OnePass;     // "один пароль": the single mode, one password in the field
    QRadioButton* PassList;    // "лист паролей": the list mode, a list of rated passwords
    QLineEdit* PStrength;      // the own password's rating as a percent, at the password field's right end
    ui::ListBox* GnrtdList;    // the list of passwords, each with its rating, in the password field's place
    ui::LabeledEdit* PassCount; // "Сколько паролей?": how many passwords the list mode generates
    QMenu* PopupMenu;           // the context menu of the password field and the list
    QAction* N2;                // the menu's Копировать, as CopyBtn
    QAction* N3;                // the menu's Вставить: the clipboard into the own password or the list
    QAction* N1;                // the menu's Выделить всё: every line of the list
    QAction* N4;                // the menu's separator, above Очистить
    QAction* N5;                // the menu's Очистить: empties the password field and the list

public slots:
    // The handlers under the design's names, each with what runs it.
    void GenBtnClick();        // Генерировать
    void ExitBtnClick();       // Выход
    void CopyBtnClick();       // Копировать, the button and the menu's
    void UpDownBtnUpClick();   // the spin button's up half
    void UpDownBtnDownClick(); // the spin button's down half
    void DictRedactClick();    // "свой словарь" checked or unchecked
    void CheckBtnClick();      // Проверить
    void OwnPassClick();       // "свой пароль" checked or unchecked
    void CheckBoxSelClick();   // a class box checked or unchecked
    void GenTypeClick();       // "один пароль" or "лист паролей" chosen
    void N3Click();            // the menu's Вставить
    void N1Click();            // the menu's Выделить всё
    void PopupMenuPopup();     // the context menu about to open
    void N5Click();            // the menu's Очистить

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The design's client height, and the longest password, which the length field and the spin button keep to.
    static constexpr int ClientHeight = 156;
    static constexpr int MaxLength = 255;

    void CreateControls();
    void NameControls();
    void ConnectEvents();
    void SetTabOrder();
    void SetAccessibleNames();
    void ShowPopupMenu(QWidget* control, QPoint pos);
    // Keeps the buttons, anchored to the bottom edge, at their distance from it.
    void FollowBottomEdge();

    // Runs a command's body; an error that ends it is shown in the error box. False when it failed.
    bool RunCommand(const std::function<void()>& body);

    void GenerateList(const std::string& alphabet, int length);
    void ClearList();

    std::unique_ptr<ui::Dialogs> ownDialogs_;
    std::unique_ptr<ui::Clipboard> ownClipboard_;
    ui::Dialogs* dialogs_;
    ui::Clipboard* clipboard_;
    bool placed_ = false;
    QSize singleModeSize_;
};
