#include "ui/application_look.h"
#include "ui/application_title.h"
#include "ui/main_form.h"
#include "ui/program_icon.h"
#include "ui/qt_translation.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(ui::ApplicationTitle());
    QApplication::setApplicationVersion(QStringLiteral("3.0.0.0"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrilo"));
    QApplication::setWindowIcon(ui::ProgramIcon());
    ui::ApplyApplicationLook(application);
    ui::LoadQtTranslation(application);

    TMainForm MainForm;
    ui::FitWindowFont(MainForm);
    MainForm.show();
    return QApplication::exec();
}
