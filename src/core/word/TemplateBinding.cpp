/*
 * Keeps the template path and the printer bound to it in step with set.ini and the printer list,
 * and switches the system default printer for a job. The template path gives a key under the
 * template-printer section, and the value there is the bound printer. That printer's index in the
 * installed list becomes the selection signalled to the view. jobPrinter() takes the selection, or
 * else the default read at start-up, so readStartupDefaultPrinter must run before
 * activateJobPrinter and restoreDefaultPrinter.
 */
#include "TemplateBinding.h"

#include "TemplateKey.h"
#include "core/platform/Dialogs.h"
#include "core/platform/Printers.h"
#include "core/platform/Shell.h"
#include "core/settings/SettingsFile.h"

#include <algorithm>

namespace vorvel {

QString templateStartFolder(const QString& templatePath)
{
    const qsizetype last = std::max(templatePath.lastIndexOf(u'/'), templatePath.lastIndexOf(u'\\'));
    // The folder keeps its trailing separator: "C:\t\a.doc" gives "C:\t\", "/home/t/a.odt" gives
    // "/home/t/", and a bare name gives an empty folder.
    return last < 0 ? QString() : templatePath.left(last + 1);
}

TemplateBinding::TemplateBinding(SettingsFile& settings, platform::Printers& printers, platform::Dialogs& dialogs,
                                 platform::Shell& shell, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_printers(printers)
    , m_dialogs(dialogs)
    , m_shell(shell)
{
}

void TemplateBinding::readStartupDefaultPrinter() { m_startupDefault = m_printers.defaultPrinter(); }

void TemplateBinding::showTemplatePath()
{
    m_templatePath = m_settings.read(settingKeys::templatePath);
    emit templatePathChanged(m_templatePath);
}

void TemplateBinding::fillPrinterList()
{
    m_printerList = m_printers.installedPrinters();
    // An index into the old list means nothing now; selectBoundPrinter chooses again.
    m_selected = -1;
    emit printerListChanged(m_printerList);
    // A drop-down that receives items selects the first one by itself.
    emit selectedPrinterChanged(m_selected);
}

void TemplateBinding::selectBoundPrinter() { setSelected(indexOfPrinter(boundPrinter())); }

void TemplateBinding::loadTemplateBinding()
{
    // The path comes first because the bound printer is read under the path's key. The list comes
    // before the selection because the selection is an index into it.
    showTemplatePath();
    fillPrinterList();
    selectBoundPrinter();
}

QList<platform::FileFilter> TemplateBinding::templateFileFilters()
{
    return {
        {QStringLiteral("Word 文档"), {QStringLiteral("*.doc"), QStringLiteral("*.docx")}},
        {QStringLiteral("OpenDocument 文本"), {QStringLiteral("*.odt")}},
    };
}

QString TemplateBinding::missingTemplateMessage()
{
    // Where a template is chosen, in the same box: a first start shows no
    // other hint of it.
    return QStringLiteral(
        "请用Word2003先制作一个模板!\n"
        "做好后点“选项设置...”，在“模板设置”页点“更换模板...”选择它。");
}

void TemplateBinding::rememberPrinter(int index)
{
    // An index outside the list, such as -1 from an empty drop-down, is ignored and nothing is
    // stored.
    if (index < 0 || index >= m_printerList.size())
        return;
    setSelected(index);
    write(QString::fromUtf16(settingKeys::templatePrinterSection), templateKey(m_templatePath), m_printerList.at(index));
}

bool TemplateBinding::chooseTemplate()
{
    const QString chosen =
        m_dialogs.openFile(QStringLiteral("请选择word模板文件"), templateFileFilters(), templateStartFolder(m_templatePath));
    // An empty name means the dialog was cancelled, so the path and the selection stay as they
    // were.
    if (chosen.isEmpty())
        return false;
    m_templatePath = chosen;
    emit templatePathChanged(m_templatePath);
    write(settingKeys::templatePath.sectionName(), settingKeys::templatePath.keyName(), m_templatePath);
    // A template without a printer of its own keeps the one selected now.
    const int bound = indexOfPrinter(boundPrinter());
    if (bound >= 0)
        setSelected(bound);
    return true;
}

void TemplateBinding::editTemplate()
{
    m_dialogs.information(QStringLiteral("修改好模板后，请保存并关闭WORD，否则打印会错乱！"));
    // The notice is shown even when no template is set.
    if (m_templatePath.isEmpty())
        return;
    if (!m_shell.openDocument(m_templatePath))
        m_dialogs.information(QStringLiteral("打不开模板文件：%1").arg(m_templatePath));
}

void TemplateBinding::useTemplate(const QString& path)
{
    // Unlike chooseTemplate, this does not store the path in set.ini. A template whose printer is
    // not listed clears the selection, so the job falls back to the start-up default.
    m_templatePath = path;
    emit templatePathChanged(m_templatePath);
    selectBoundPrinter();
}

bool TemplateBinding::usePrinter(const QString& name)
{
    const int index = indexOfPrinter(name);
    // A name that is not in the list leaves the selection as it was.
    if (index < 0)
        return false;
    setSelected(index);
    return true;
}

QString TemplateBinding::jobPrinter() const { return m_selected >= 0 ? m_printerList.at(m_selected) : m_startupDefault; }

PrinterSwitch TemplateBinding::activateJobPrinter()
{
    const QString printer = jobPrinter();
    // Empty only when nothing is selected and no start-up default was found. A printer that is
    // already the default is left alone without a call.
    if (printer.isEmpty())
        return {false, QStringLiteral("没有可用的打印机：请在打印机列表中选择一台打印机。")};
    if (m_printers.defaultPrinter() == printer)
        return {};
    if (const Result<> set = m_printers.setDefaultPrinter(printer); !set)
        return {false, QStringLiteral("不能把“%1”设为默认打印机：%2").arg(printer, set.error().reason)};
    return {};
}

PrinterSwitch TemplateBinding::restoreDefaultPrinter()
{
    const QString now = m_printers.defaultPrinter();
    // Only a default that is still the job printer is put back. A default already back at the
    // start-up printer, or since changed to another printer, is left as it is.
    if (now == m_startupDefault || now != jobPrinter())
        return {};
    if (const Result<> set = m_printers.setDefaultPrinter(m_startupDefault); !set) {
        const QString name = m_startupDefault.isEmpty() ? QStringLiteral("（无）") : m_startupDefault;
        return {false, QStringLiteral("不能恢复原来的默认打印机“%1”：%2").arg(name, set.error().reason)};
    }
    return {};
}

QString TemplateBinding::boundPrinter() const
{
    // Empty when no printer is stored for this template, because read's default is empty.
    return m_settings.read(QString::fromUtf16(settingKeys::templatePrinterSection), templateKey(m_templatePath));
}

int TemplateBinding::indexOfPrinter(const QString& name) const
{
    // An empty name, as from an unbound template, never matches a list entry.
    if (name.isEmpty())
        return -1;
    // Exact comparison: no case folding, no trimming.
    for (qsizetype i = 0; i < m_printerList.size(); ++i)
        if (m_printerList.at(i) == name)
            return int(i);
    return -1;
}

void TemplateBinding::setSelected(int index)
{
    // Signals only a real change, so choosing the same index again emits nothing.
    if (index == m_selected)
        return;
    m_selected = index;
    emit selectedPrinterChanged(m_selected);
}

void TemplateBinding::write(const QString& section, const QString& key, const QString& value)
{
    // A failed write is shown to the operator, but the path and selection in memory stay changed.
    if (!m_settings.write(section, key, value))
        m_dialogs.information(m_settings.writeFailedMessage());
}

}  // namespace vorvel
