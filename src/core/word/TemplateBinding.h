#pragma once

#include "core/platform/Dialogs.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace vorvel {

class SettingsFile;

namespace platform {
class Printers;
class Shell;
}  // namespace platform

// How a switch of the default printer went; message is the operator's text
// when it failed.
struct PrinterSwitch {
    bool ok = true;
    QString message;
};

// The current template, the printer list with the printer chosen for that
// template, and the switch of the default printer around a run.
//
// The window shows this state: the template label follows
// templatePathChanged, the printer drop-down follows printerListChanged and
// selectedPrinterChanged, and only the operator's own pick in the drop-down
// comes back through rememberPrinter. Each template's printer is kept in
// set.ini, section 模板所用打印机, under templateKey of the path.
class TemplateBinding : public QObject {
    Q_OBJECT

public:
    TemplateBinding(SettingsFile& settings, platform::Printers& printers, platform::Dialogs& dialogs, platform::Shell& shell,
                    QObject* parent = nullptr);

    // Start-up, in this order, with the window's own steps between them:
    // first of all the default printer as it is before any run,
    void readStartupDefaultPrinter();
    // after the grid header loadTemplateBinding(), which is these three:
    // the template path from 模板/路径,
    void showTemplatePath();
    // the installed printers in the order the system gives them,
    void fillPrinterList();
    // and the printer bound to the template, compared exactly; none when no
    // item equals it. Nothing is written back.
    void selectBoundPrinter();
    void loadTemplateBinding();
    // Last, the window warns with missingTemplateMessage() unless hasTemplate().
    bool hasTemplate() const { return !m_templatePath.isEmpty(); }
    static QString missingTemplateMessage();
    // The template dialog's types: Word documents first, then OpenDocument.
    static QList<platform::FileFilter> templateFileFilters();

    QString templatePath() const { return m_templatePath; }
    QStringList printerList() const { return m_printerList; }
    int selectedPrinter() const { return m_selected; }  // -1: none
    QString startupDefaultPrinter() const { return m_startupDefault; }

    // The operator picked item `index` of the printer list: it becomes the
    // selection and is stored as the current template's printer.
    void rememberPrinter(int index);
    // Asks for another template. Cancelled: false, nothing changes.
    // Otherwise the path is shown and stored, and the template's own printer
    // is selected when it is in the list; else the selection stays.
    bool chooseTemplate();
    // Warns the operator, then hands the template to the desktop's program
    // for its type without waiting for it. Without a template nothing opens.
    void editTemplate();

    // For the runs of a program without a window (nothing is stored in
    // set.ini): this template, with its own printer selected when it is in
    // the list,
    void useTemplate(const QString& path);
    // and this printer; false when no installed printer has that name.
    bool usePrinter(const QString& name);

    // The printer a run prints on: the selected one, else the start-up default.
    QString jobPrinter() const;
    // The printer set.ini binds to the current template, installed or not.
    QString boundPrinter() const;
    // The printers, for what a run asks of them beside the default.
    platform::Printers& printers() const { return m_printers; }
    // Makes jobPrinter() the default printer for a run.
    PrinterSwitch activateJobPrinter();
    // Makes the start-up default the default printer again after a run, but
    // only while the default is still the run's printer: when another
    // program, the operator or a second window has made another one the
    // default meanwhile, that choice stays.
    PrinterSwitch restoreDefaultPrinter();

signals:
    void templatePathChanged(const QString& path);
    void printerListChanged(const QStringList& printers);
    void selectedPrinterChanged(int index);

private:
    int indexOfPrinter(const QString& name) const;
    void setSelected(int index);
    void write(const QString& section, const QString& key, const QString& value);

    SettingsFile& m_settings;
    platform::Printers& m_printers;
    platform::Dialogs& m_dialogs;
    platform::Shell& m_shell;

    QString m_templatePath;
    QStringList m_printerList;
    int m_selected = -1;
    QString m_startupDefault;
};

// The start folder of the template dialog: the path up to and including its
// last separator (either slash), or the empty text when it holds none.
QString templateStartFolder(const QString& templatePath);

}  // namespace vorvel
