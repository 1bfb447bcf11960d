#include "QtProgress.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <functional>

namespace vorvel::platform {

namespace {

// Escape and the window's close button ask to stop, like 停止, instead of
// hiding the box while the run goes on.
class StopInsteadOfClosing : public QObject {
public:
    StopInsteadOfClosing(QObject* parent, std::function<void()> stop)
        : QObject(parent)
        , m_stop(std::move(stop))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool escape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (escape || event->type() == QEvent::Close) {
            event->ignore();
            m_stop();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_stop;
};

}  // namespace

void QtProgress::start(int total)
{
    m_total = total;
    open(total, QString());
}

// A busy indicator: a bar that runs without an end.
void QtProgress::startBusy(const QString& what)
{
    m_total = 0;
    // The step can be stopped: the office is ended if it does not finish.
    open(0, what);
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
    m_stopRequested = false;
    // 停止 does not close the box: it stays, modal, saying that the run is
    // stopping, until the run has ended (within a second).
    // The dialog makes that connection by name, so it is undone by name.
    QObject::disconnect(m_dialog, SIGNAL(canceled()), m_dialog, SLOT(cancel()));
    QObject::connect(m_dialog, &QProgressDialog::canceled, m_dialog, [this] { requestStop(); });
    m_dialog->installEventFilter(new StopInsteadOfClosing(m_dialog, [this] { requestStop(); }));
    m_dialog->show();
    QCoreApplication::processEvents();
}

bool QtProgress::advance(int index, const QString& name)
{
    if (!m_dialog)
        return true;
    if (m_stopRequested)
        return false;
    m_dialog->setLabelText(QStringLiteral("第 %1 条，共 %2 条：%3").arg(index).arg(m_total).arg(name));
    m_dialog->setValue(index - 1);
    // Let the dialog paint and see the cancel button between records.
    QCoreApplication::processEvents();
    return !m_stopRequested;
}

bool QtProgress::stopRequested() const { return m_dialog && m_stopRequested; }

void QtProgress::requestStop()
{
    if (!m_dialog || m_stopRequested)
        return;
    m_stopRequested = true;
    m_dialog->setLabelText(QStringLiteral("正在停止……"));
    if (auto* button = m_dialog->findChild<QPushButton*>())
        button->setEnabled(false);
}

void QtProgress::finish()
{
    if (m_dialog) {
        // Hidden, not closed: closing is how the operator asks to stop.
        m_dialog->hide();
        m_dialog->deleteLater();
    }
    m_dialog = nullptr;
}

}  // namespace vorvel::platform
