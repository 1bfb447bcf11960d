#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace vorvel::test {

// The control of a window by its name (the objectName); a test failure
// when there is none.
template <typename T>
T* findControl(const QWidget* window, const char16_t* name)
{
    T* found = window->findChild<T*>(QString::fromUtf16(name));
    if (!found)
        ADD_FAILURE() << "no control " << QString::fromUtf16(name).toStdString();
    return found;
}

// What a label or button shows as its caption; empty for other controls.
inline QString captionOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return {};
}

}  // namespace vorvel::test
