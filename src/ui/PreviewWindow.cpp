/*
 * Builds one reusable top-level window: a scroll area holding the page label, a note line that
 * shows only when there is a note, and a row with a caption and the print, open and close buttons.
 * showPreview stores the copy path that the two action slots later read, fills the page with a
 * scaled picture or a fallback text, and brings the window forward. openCopy hands that path to
 * the shell, and printCopy hands it to the callback set through setPrintCopy.
 */
#include "PreviewWindow.h"

#include "core/platform/Dialogs.h"
#include "core/platform/Shell.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace vorvel {

PreviewWindow::PreviewWindow(platform::Shell& shell, platform::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_shell(shell)
    , m_dialogs(dialogs)
    , m_page(new QLabel)
    , m_caption(new QLabel)
    , m_note(new QLabel)
    , m_scroll(new QScrollArea)
    , m_open(new QPushButton(QStringLiteral("用办公软件打开")))
    , m_print(new QPushButton(QStringLiteral("打印这张")))
{
    setObjectName(QStringLiteral("预览窗口"));
    // As tall as an A4 page at the preview's width, on screens that have the room.
    const QRect screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 720, 860);
    // Leaves 40 pixels of the available height free. On a 1366×728 available area the window is
    // 720×688; on a large screen it is 720×860.
    resize(std::min(720, screen.width()), std::min(860, screen.height() - 40));
    m_page->setObjectName(QStringLiteral("预览页面"));
    m_page->setAlignment(Qt::AlignCenter);
    m_page->setWordWrap(true);
    m_scroll->setWidget(m_page);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_open->setObjectName(QStringLiteral("打开副本"));
    m_print->setObjectName(QStringLiteral("打印这张"));
    auto* close = new QPushButton(QStringLiteral("关闭"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_caption, 1);
    buttons->addWidget(m_print);
    buttons->addWidget(m_open);
    buttons->addWidget(close);
    m_note->setObjectName(QStringLiteral("字体提示"));
    m_note->setWordWrap(true);
    m_note->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_note);
    layout->addLayout(buttons);

    connect(m_open, &QPushButton::clicked, this, &PreviewWindow::openCopy);
    connect(m_print, &QPushButton::clicked, this, &PreviewWindow::printCopy);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void PreviewWindow::showPreview(const QString& copyPath, const QString& pageImagePath, const QString& note)
{
    m_copyPath = copyPath;
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    setWindowTitle(QStringLiteral("预览 - %1").arg(QFileInfo(copyPath).completeBaseName()));
    m_caption->setText(copyPath);
    // A missing or unreadable image gives a null pixmap, so the old picture is cleared and the
    // text sends the operator to the office program. A loaded image is scaled to 680 pixels wide,
    // which fits inside the 720-pixel window.
    const QPixmap page(pageImagePath);
    if (page.isNull()) {
        m_page->setPixmap({});
        m_page->setText(QStringLiteral("没有生成预览图片，请点“用办公软件打开”查看这份证书。"));
    } else {
        m_page->setText({});
        m_page->setPixmap(page.scaledToWidth(680, Qt::SmoothTransformation));
    }
    show();
    raise();
    activateWindow();
}

void PreviewWindow::openCopy()
{
    // Before the first preview the path is empty and the button does nothing. A failed open names
    // the file's suffix, so the operator knows which kind of program is missing.
    if (!m_copyPath.isEmpty() && !m_shell.openDocument(m_copyPath))
        m_dialogs.information(
            QStringLiteral("打不开 %1，请检查是否装有能打开 .%2 文件的程序。").arg(m_copyPath, QFileInfo(m_copyPath).suffix()));
}

void PreviewWindow::printCopy()
{
    // Does nothing until a preview has set a path and setPrintCopy has set a callback.
    if (!m_copyPath.isEmpty() && m_printCopy)
        m_printCopy(m_copyPath);
}

}  // namespace vorvel
