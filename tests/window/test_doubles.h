#pragma once

#include "clipboard/clipboard.h"
#include "clipboard/qt_clipboard_backend.h"
#include "window/application_title.h"
#include "window/dialogs.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Records the dialogs the window shows instead of showing them.
class RecordingDialogs : public ui::Dialogs {
public:
    enum class Kind { Message, Information, Error };

    struct Shown {
        Kind kind;
        QString text;
        QString caption;
    };

    void ShowMessage(const QString& text, const QString& caption) override {
        shown.append({Kind::Message, text, caption});
    }
    void ShowInformation(const QString& text) override {
        shown.append({Kind::Information, text, ui::ApplicationTitle()});
    }
    void ShowError(const QString& text) override { shown.append({Kind::Error, text, ui::ApplicationTitle()}); }

    QList<Shown> shown;
};

// Whether the test's clipboard refuses, and how often a command used it, so that a test can tell a refused command
// from one that never ran.
struct ClipboardSwitch {
    bool refusing = false;
    int openings = 0;
};

// Qt's offscreen clipboard, made to refuse as when another program holds it and never answers: a copy is not taken
// and a paste reads nothing. Each copy and each paste counts as one opening.
class SwitchableClipboardBackend : public ui::QtClipboardBackend {
public:
    explicit SwitchableClipboardBackend(ClipboardSwitch& state)
        : ui::QtClipboardBackend(Platform::Unshared), state_(state) {}

    bool HoldsOwnText() const override {
        ++state_.openings;
        return !state_.refusing;
    }
    std::optional<QByteArray> ReadOtherProgramsText() override { return std::nullopt; }
    bool WriteSecretText(const QString& text) override {
        ++state_.openings;
        return !state_.refusing && ui::QtClipboardBackend::WriteSecretText(text);
    }

private:
    ClipboardSwitch& state_;
};

// The window's clipboard over that backend; the switch comes first, so that it is there when the backend is made.
class SwitchableClipboard : public ClipboardSwitch, public ui::Clipboard {
public:
    SwitchableClipboard() : ui::Clipboard(std::make_unique<SwitchableClipboardBackend>(*this)) {}
};
