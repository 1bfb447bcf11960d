#include "QtProgress.h"

#include <QCoreApplication>

namespace vorvel::platform {

void QtProgress::start(int total)
{
    finish();
    m_total = total;
    m_dialog = new QProgressDialog(m_parent);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setWindowTitle(QString());
    m_dialog->setCancelButtonText(QStringLiteral("停止"));
    m_dialog->setRange(0, total);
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

void QtProgress::finish()
{
    if (m_dialog) {
        m_dialog->close();
        m_dialog->deleteLater();
    }
    m_dialog = nullptr;
}

}  // namespace vorvel::platform
