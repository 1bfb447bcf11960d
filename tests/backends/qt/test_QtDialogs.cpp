/*
 * This test checks QtDialogs::offerAction, which shows a modal message box with the given text,
 * the offered action's button and 关闭. It returns true only when the action's button is clicked,
 * and false for 关闭 or Escape. A zero-delay timer answers the box once its modal loop is running,
 * and also records the box's text, title and buttons.
 */
#include "backends/qt/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace vorvel;

namespace {

// Finds the box's button with exactly this text, or returns nullptr if none matches.
QAbstractButton* buttonOf(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

}  // namespace

TEST(QtDialogs, AnOfferedActionIsChosenOnlyByItsOwnButton)
{
    platform::QtDialogs dialogs;
    const QString action = QStringLiteral("重新打印这 2 条");
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        bool chosen;
    } cases[] = {
        {"the action", [&](QMessageBox& box) { buttonOf(box, action)->click(); }, true},
        {"关闭", [](QMessageBox& box) { buttonOf(box, QStringLiteral("关闭"))->click(); }, false},
        {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
    };
    for (const auto& c : cases) {
        QStringList buttons;
        // offerAction blocks until the box is answered, so the answer must be queued before the
        // call.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("共 5 条中有 2 条没有完成"));
            EXPECT_TRUE(box->windowTitle().isEmpty()) << "no title of the program's own";
            for (QAbstractButton* button : box->buttons())
                buttons.append(button->text());
            c.answer(*box);
        });
        EXPECT_EQ(dialogs.offerAction(QStringLiteral("共 5 条中有 2 条没有完成"), action), c.chosen) << c.name;
        // Sorting makes the check ignore the order in which the buttons appear.
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("关闭"), action})) << c.name;
    }
}
