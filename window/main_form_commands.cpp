#include "window/main_form.h"

#include "clipboard/clipboard.h"
#include "engine/charsets.h"
#include "engine/generator.h"
#include "engine/list_lines.h"
#include "engine/strength.h"
#include "widgets/command_error.h"
#include "widgets/labeled_edit.h"
#include "widgets/line_list_model.h"
#include "widgets/list_box.h"
#include "widgets/result_announcer.h"
#include "widgets/spin_button.h"
#include "widgets/str_to_int.h"
#include "widgets/win1251.h"
#include "widgets/window_scale.h"
#include "window/dialogs.h"
#include "window/field_clipboard_commands.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The window's commands: what each control and menu item does when the user uses it. Construction and wiring are
// in main_form.cpp.

namespace {

constexpr int ListModeGrowth = 50; // the list and the window grow by this much in the list mode
constexpr int StrengthGap = 4;     // between the own-password field and the strength field
constexpr std::uint8_t CandidatesPerPassword = 10;
// Password characters of a list (count times length) from which generating it takes about 0.2 s or more on two cores.
constexpr long long WaitCursorCharacters = 1'000'000;

const QString LengthTooLongText = QStringLiteral("Пока генерация паролей длиннее 255 знаков не реализована!");
const QString LengthTooShortText = QStringLiteral("Надо хотя бы 1 знак в пароле!");
const QString GenerateErrorCaption = QStringLiteral("Ошибка при генерации пароля");
const QString EmptyDictText = QStringLiteral("Словарь пуст: не из чего составить пароль!");
const QString NothingToCheckText = QStringLiteral("Нечего проверять!");
const QString CannotOpenClipboard = QStringLiteral("Cannot open clipboard");

// A control's own visibility, whether or not the window is on screen yet.
bool Shown(const QWidget* control) {
    return !control->isHidden();
}

std::string Bytes(const QString& text) {
    return ui::ToWin1251(text);
}

// A text the program puts into a field shows from its beginning, as in the toolkit the window's design comes from;
// Qt would leave the caret, and with it the view of a long text, at the end.
void ShowFromStart(QLineEdit* field, const QString& text) {
    field->setText(text);
    field->setCursorPosition(0);
}

// Puts a text on the clipboard; false when the clipboard does not take it, which the commands leave unsaid.
bool SetClipboardText(ui::Clipboard& clipboard, const QString& text) {
    return clipboard.SetText(text);
}

} // namespace

// Every command runs through here, so that an error ends the command with the error box, not the program.
bool TMainForm::RunCommand(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const ui::CommandError& error) {
        dialogs_->ShowError(ui::ErrorBoxText(error.Message()));
    } catch (const std::exception& error) {
        dialogs_->ShowError(ui::ErrorBoxText(QString::fromLocal8Bit(error.what())));
    }
    return false;
}

// The Generate button: a new password in the field, or a new list of scored passwords in place of the old one.
void TMainForm::GenBtnClick() {
    RunCommand([this] {
        OwnPass->setChecked(false); // leaves the own-password mode through OwnPassClick if it was on
        GnrtdPass->clear();
        ClearList();

        // Read once: a length cut to the longest is written back into the field and goes on as that.
        int length = ui::StrToInt(PassLength->text());
        if (length > MaxLength) {
            PassLength->setText(QString::number(MaxLength));
            dialogs_->ShowMessage(LengthTooLongText, GenerateErrorCaption);
            length = MaxLength;
        }
        if (length <= 0) {
            dialogs_->ShowMessage(LengthTooShortText, GenerateErrorCaption);
            PassLength->setText(QStringLiteral("1"));
            return;
        }

        std::string alphabet;
        if (DictRedact->isChecked()) {
            alphabet = Bytes(Dict->text());
            // Nothing to draw from: the generator could never finish a password.
            if (alphabet.empty()) {
                dialogs_->ShowMessage(EmptyDictText, GenerateErrorCaption);
                return;
            }
        } else if (auto classes = engine::GenAlphabet(Digits->isChecked(), Words->isChecked(), UCase->isChecked(),
                                                      Symbols->isChecked())) {
            alphabet = std::move(*classes);
        } else {
            return;
        }

        if (OnePass->isChecked()) {
            ShowFromStart(GnrtdPass, ui::FromWin1251(engine::GenPassword(alphabet, static_cast<std::uint8_t>(length),
                                                                         CandidatesPerPassword)));
            ui::ResultAnnouncer::Of(*this).Announce(PassLbl->text() + QLatin1Char(' ') + GnrtdPass->text());
        } else if (PassList->isChecked()) {
            GenerateList(alphabet, length);
        }
    });
}

// Generate in the list mode: as many scored passwords as the count asks for.
void TMainForm::GenerateList(const std::string& alphabet, int length) {
    const int count = ui::StrToInt(PassCount->text());
    // A list that takes longer than a moment shows the wait cursor until it is shown; the guard takes it away after
    // an error too, before the error box.
    const bool slow = count >= 1 && static_cast<long long>(count) * length >= WaitCursorCharacters;
    if (slow)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([slow] {
        if (slow)
            QGuiApplication::restoreOverrideCursor();
    });
    if (count >= 1) {
        std::vector<std::string> lines =
            engine::GenPasswords(alphabet, static_cast<std::uint8_t>(length), CandidatesPerPassword, count);
        for (std::string& line : lines)
            line = engine::ScoredLine(line);
        GnrtdList->Lines().Append(lines);
    }
    ui::FitListScroll(*GnrtdList);
    ui::ResultAnnouncer::Of(*this).Announce(QStringLiteral("Паролей в списке: %1").arg(GnrtdList->count()));
}

// The Exit button.
void TMainForm::ExitBtnClick() {
    RunCommand([this] {
        close();
        QCoreApplication::quit();
    });
}

// The Copy button, the menu's Copy and Ctrl+C in the list: the password, or the selected lines' passwords.
void TMainForm::CopyBtnClick() {
    RunCommand([this] {
        if (OnePass->isChecked())
            SetClipboardText(*clipboard_, GnrtdPass->text()); // already within Windows-1251, as its validator keeps it
        if (!PassList->isChecked())
            return;

        // The selection's runs of lines in the list's order, read where the list keeps them.
        QItemSelection selection = GnrtdList->selectionModel()->selection();
        std::sort(selection.begin(), selection.end(),
                  [](const QItemSelectionRange& a, const QItemSelectionRange& b) { return a.top() < b.top(); });
        const ui::LineListModel& lines = GnrtdList->Lines();
        std::string text;
        for (const QItemSelectionRange& range : selection)
            for (int row = range.top(); row <= range.bottom(); ++row) {
                text += engine::LinePassword(lines.Line(row));
                text += "\r\n";
            }
        SetClipboardText(*clipboard_, ui::FromWin1251(text));
    });
}

// The spin button's up arrow: one character more in the password.
void TMainForm::UpDownBtnUpClick() {
    const bool done = RunCommand([this] {
        const int length = ui::StrToInt(PassLength->text());
        if (length >= MaxLength)
            dialogs_->ShowMessage(LengthTooLongText, QStringLiteral("Слишком много символов"));
        else
            PassLength->setText(QString::number(length + 1));
    });
    if (!done)
        UpDownBtn->StopRepeat();
}

// The spin button's down arrow: one character fewer in the password.
void TMainForm::UpDownBtnDownClick() {
    const bool done = RunCommand([this] {
        const int length = ui::StrToInt(PassLength->text());
        if (length <= 1)
            dialogs_->ShowMessage(LengthTooShortText, QStringLiteral("Слишком мало символов"));
        else
            PassLength->setText(QString::number(length - 1));
    });
    if (!done)
        UpDownBtn->StopRepeat();
}

// The "own dictionary" check box: the alphabet becomes editable, or read-only again.
void TMainForm::DictRedactClick() {
    RunCommand([this] { Dict->setReadOnly(!DictRedact->isChecked()); });
}

// The Check button: rates the own password, or every unrated line of the list.
void TMainForm::CheckBtnClick() {
    RunCommand([this] {
        if (!OwnPass->isChecked())
            return;
        if (PassList->isChecked()) {
            // A rated line takes the old one's place, unselected; the other lines keep their selection and the
            // focus line stays where it was.
            const std::vector<bool> replaced =
                GnrtdList->Lines().RewriteLines([](std::string_view line, std::string& lines) {
                    if (line.empty() || engine::IsScoredLine(line))
                        return false;
                    engine::AppendScoredLine(lines, line);
                    return true;
                });
            GnrtdList->Deselect(replaced);
            // Its percent is what the user asked for: the list scrolls sideways as far as the longest line reaches.
            ui::FitListScroll(*GnrtdList, replaced);
        } else if (GnrtdPass->text().isEmpty()) {
            dialogs_->ShowInformation(NothingToCheckText);
        } else {
            PStrength->setText(ui::FromWin1251(engine::PercentText(engine::PassStrength(Bytes(GnrtdPass->text())))));
            ui::ResultAnnouncer::Of(*this).Announce(PStrength->accessibleName() + QStringLiteral(": ") +
                                                    PStrength->text());
        }
    });
}

// The "own password" check box: the password field becomes editable and the strength field shows, or back.
void TMainForm::OwnPassClick() {
    RunCommand([this] {
        const bool own = OwnPass->isChecked();
        CheckBtn->setEnabled(own);
        GnrtdPass->setReadOnly(!own);
        const int change = PStrength->width() + ui::WindowScale::Pixels(*this, StrengthGap);
        GnrtdPass->resize(GnrtdPass->width() + (own ? -change : change), GnrtdPass->height());
        if (Shown(GnrtdList))
            ClearList();
        else
            PStrength->setVisible(own);
    });
}

// The character class check boxes: the alphabet shown follows the classes checked.
void TMainForm::CheckBoxSelClick() {
    RunCommand([this] {
        ShowFromStart(Dict, ui::FromWin1251(engine::DictText(Digits->isChecked(), Words->isChecked(),
                                                             UCase->isChecked(), Symbols->isChecked())));
    });
}

// The one-password and list radio buttons: the window switches between the field and the list.
void TMainForm::GenTypeClick() {
    RunCommand([this] {
        GnrtdPass->setVisible(GnrtdPass->isHidden());
        GnrtdList->setVisible(GnrtdList->isHidden());
        const int growth = ui::WindowScale::Pixels(*this, ListModeGrowth, ClientHeight);
        const int delta = Shown(GnrtdList) ? growth : -growth;
        GnrtdList->resize(GnrtdList->width(), GnrtdList->height() + delta);
        // From the size the window was given in its mode, not the one it has: a compositor may have configured it to
        // another meanwhile. Back in the single mode it takes the size it was given there rather than its height less
        // the growth, which at a scale of 1.5 would be rounded a second time.
        if (Shown(GnrtdList)) {
            singleModeSize_ = minimumSize();
            setFixedSize(minimumWidth(), minimumHeight() + growth);
        } else {
            setFixedSize(singleModeSize_);
        }
        FollowBottomEdge(); // at once, also while the window is not on screen and gets no resize event
        PassCount->setVisible(PassCount->isHidden());
        // Back at the field, the strength field is there exactly in the own-password mode, however that mode was
        // entered or left meanwhile: a rating Check writes must be seen, and a stale one must not cover a new password.
        if (Shown(GnrtdPass))
            PStrength->setVisible(OwnPass->isChecked());
    });
}

// The menu's Paste: the clipboard's text into the own password, or as new lines of the list.
void TMainForm::N3Click() {
    RunCommand([this] {
        std::optional<ui::ClipboardText> text = clipboard_->Text();
        if (!text) {
            // What the wait for the holder held back, a close request of the window manager among it, is handled
            // before the error box, which would block the window and so drop the request.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            throw ui::CommandError(CannotOpenClipboard);
        }
        if (!OwnPass->isChecked())
            return;
        if (Shown(GnrtdList)) {
            const int first = GnrtdList->count();
            GnrtdList->Lines().AppendPasted(text->utf8, text->fromOtherProgram ? engine::LineEnds::OtherProgram
                                                                               : engine::LineEnds::OwnText);
            // The text as it came goes back before the list lays its new lines out: a huge paste is held twice at
            // most, as it came and as the list keeps it.
            text.reset();
            ui::FitListScroll(*GnrtdList, first);
        } else if (!ui::FieldClipboardCommands::Insert(GnrtdPass, ui::FieldClipboardCommands::FieldText(*text))) {
            // As the field's own paste does, with the text already read: a second read could wait on the holder again.
            throw ui::CommandError(ui::FieldClipboardCommands::TooLongPasteText());
        }
    });
}

// The menu's Select all, in the list.
void TMainForm::N1Click() {
    RunCommand([this] { GnrtdList->selectAll(); });
}

// The context menu opening: which of its commands are enabled.
void TMainForm::PopupMenuPopup() {
    RunCommand([this] {
        N3->setEnabled(OwnPass->isChecked());
        N1->setEnabled(Shown(GnrtdList));
        N2->setEnabled(true);
        N5->setEnabled(true);
    });
}

// The menu's Clear: empties the field and the list.
void TMainForm::N5Click() {
    RunCommand([this] {
        ClearList();
        GnrtdPass->clear();
    });
}

// Every command that empties the list fits its sideways scroll width to it, as every command that fills it does, so
// that the width always stands for the lines and a later paste or Check need measure only the lines it changes.
void TMainForm::ClearList() {
    GnrtdList->clear();
    ui::FitListScroll(*GnrtdList);
}
