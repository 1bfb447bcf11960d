#pragma once

#include <QDialog>
#include <QList>
#include <QRect>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace vorvel {

class PathLabel;
class SettingsFile;
namespace platform {
class Dialogs;
}  // namespace platform

// The modal window "选项": photo settings, template and print-record folder.
// It reads set.ini when created and writes everything together on 保存;
// closing it any other way keeps set.ini as it was.
class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    // What the 模板设置 tab does through the template binding.
    struct TemplateHooks {
        std::function<QString()> templatePath;  // the current template, as the main window shows it
        std::function<void()> chooseTemplate;   // 更换模板...: pick and store another template
        std::function<void()> editTemplate;     // 修改模板...: open the template for editing
    };

    // columnCount: the roster grid's columns, 序号 included, at opening.
    OptionsDialog(SettingsFile& settings, platform::Dialogs& dialogs, int columnCount, TemplateHooks hooks,
                  QWidget* parent = nullptr);

    // 保存: the two checks, every setting written, the operator told, closed.
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A control and its place relative to the tab control's top-left corner.
    struct Placement {
        QWidget* widget;
        QRect place;
    };

    void buildControls();
    QWidget* addPage(const char16_t* name, const char16_t* caption);
    template <typename Widget>
    Widget* onPage(QWidget* page, const char16_t* name, const QRect& place);
    QLabel* captionOnPage(QWidget* page, const char16_t* name, const char16_t* caption, const QRect& place);
    void placeOnPages();
    void load(int columnCount);
    void browsePhotoFolder();
    void browseRecordFolder();
    void chooseTemplate();
    void editTemplate();
    void showTemplatePath();
    QString currentTemplate() const;
    void showPrintOptions();
    bool savePrintOptions();

    SettingsFile& m_settings;
    platform::Dialogs& m_dialogs;
    TemplateHooks m_hooks;
    QList<Placement> m_placements;

    QTabWidget* m_tabs = nullptr;
    QCheckBox* m_addPhoto = nullptr;
    QCheckBox* m_photoOnPrints = nullptr;
    PathLabel* m_photoFolder = nullptr;
    QComboBox* m_namingRule = nullptr;
    QComboBox* m_shape = nullptr;
    QLineEdit* m_left = nullptr;
    QLineEdit* m_top = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_width = nullptr;
    PathLabel* m_templatePath = nullptr;
    QSpinBox* m_copies = nullptr;
    QComboBox* m_sides = nullptr;
    QLabel* m_recordFolder = nullptr;
};

}  // namespace vorvel
