/*
 * This test checks QtProgress. start(n) or startBusy(label) shows a modal QProgressDialog over the
 * parent window, with a 停止 button. After a stop is requested, advance returns false and the label
 * stays at 正在停止…… until finish() hides the box and clears the request. Four cases ask to stop by
 * button, Escape or close.
 */
#include "backends/qt/QtProgress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vorvel;

namespace {

// Returns the first visible progress dialog among the top-level widgets, or nullptr if none is
// shown.
QProgressDialog* shownDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Returns the text of the first QLabel inside the dialog, or an empty text if there is none.
QString labelOf(QProgressDialog* dialog)
{
    const QLabel* label = dialog->findChild<QLabel*>();
    return label ? label->text() : QString();
}

}  // namespace

// 停止 (or Escape, or closing the box) asks to stop; the box stays, modal,
// until the run has ended, so the window cannot start another run meanwhile.
TEST(QtProgress, StopKeepsTheBoxUpUntilTheRunHasEnded)
{
    QWidget window;
    window.show();
    const struct {
        const char* name;
        bool busy;
        std::function<void(QProgressDialog*)> ask;
    } cases[] = {
        {"the button of a run", false, [](QProgressDialog* d) { d->findChild<QPushButton*>()->click(); }},
        {"the button of a busy step", true, [](QProgressDialog* d) { d->findChild<QPushButton*>()->click(); }},
        {"Escape", false,
         [](QProgressDialog* d) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d, &escape);
         }},
        {"closing the box", true, [](QProgressDialog* d) { d->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new QtProgress for each case, so a stop from one case cannot carry into the next.
        platform::QtProgress progress;
        progress.setParentWindow(&window);
        c.busy ? progress.startBusy(QStringLiteral("正在读取名册")) : progress.start(5);
        EXPECT_TRUE(progress.advance(1, QStringLiteral("张三")));
        QProgressDialog* dialog = shownDialog();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(dialog->findChild<QPushButton*>()) << "every box has 停止";
        EXPECT_EQ(dialog->findChild<QPushButton*>()->text(), QStringLiteral("停止"));
        EXPECT_FALSE(progress.stopRequested());

        c.ask(dialog);
        // Lets the click, key press or close be handled before the stop request is checked.
        QApplication::processEvents();
        EXPECT_TRUE(progress.stopRequested());
        EXPECT_EQ(shownDialog(), dialog) << "still up and modal";
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(labelOf(dialog), QStringLiteral("正在停止……"));
        EXPECT_FALSE(dialog->findChild<QPushButton*>()->isEnabled());
        // Once a stop is asked, advance returns false and does not replace the stopping label with
        // the new name.
        EXPECT_FALSE(progress.advance(2, QStringLiteral("李四")));
        EXPECT_EQ(labelOf(dialog), QStringLiteral("正在停止……"));

        progress.finish();
        QApplication::processEvents();
        EXPECT_EQ(shownDialog(), nullptr) << "gone once the run has ended";
        // finish() clears the stop request.
        EXPECT_FALSE(progress.stopRequested());
    }
}
