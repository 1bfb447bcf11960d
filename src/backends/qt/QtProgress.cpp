#include "QtProgress.h"

#include <QCoreApplication>

namespace vorvel::platform {

void QtProgress::start(int total)
{
    m_total = total;
    open(total, QString());
}

// A busy indicator: a bar that runs without an end.
void QtProgress::startBusy(const QString& what)
{
    m_total = 0;
    open(0, what);
    // One step cannot be stopped halfway; a button would promise that.
    m_dialog->setCancelButton(nullptr);
}

void QtProgress::open(int maximum, const QString& text)
{
    finish();
    m_dialog = new QProgressDialog(m_parent);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setWindowTitle(QString());
    m_dialog->setCancelButtonText(QStringLiteral("停止"));
    m_dialog->setRange(0, maximum);
    m_dialog->setLabelText(text);
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumWidth(360);
    m_dialog->setValue(0);
    m_dialog->show();
    QCoreApplication::processEvents();
}

bool QtProgress::advance(int index, const QString& name)
{
    if (!m_dialog)
        return true;
    m_dialog->setLabelText(QStringLiteral("第 %1 条，共 %2 条：%3").arg(index).arg(m_total).arg(name));
    m_dialog->setValue(index - 1);
    // Let the dialog paint and see the cancel button between records.
    QCoreApplication::processEvents();
    return !m_dialog->wasCanceled();
}

bool QtProgress::stopRequested() const
{
    return m_dialog && m_dialog->wasCanceled();
}

void QtProgress::finish()
{
    if (m_dialog) {
        m_dialog->close();
        m_dialog->deleteLater();
    }
    m_dialog = nullptr;
}

}  // namespace vorvel::platform
