#pragma once

#include "app/Application.h"
#include "ui/MainWindow.h"
#include "ui/RosterView.h"
#include "fakes/FakeClipboard.h"
#include "fakes/FakeDialogs.h"
#include "fakes/FakeDocumentEngine.h"
#include "fakes/FakePrinters.h"
#include "fakes/FakeProgress.h"
#include "fakes/FakeShell.h"
#include "fakes/FakeTicker.h"
#include "support/SteppedTime.h"
#include "fakes/FakeWorkbookReader.h"
#include "core/settings/SettingsFile.h"
#include "support/TempProgramFolder.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace vorvel::test {

// A pop-up menu the window would have shown, and the items it held.
struct Popup {
    QString menu;
    QStringList visibleItems;
};

// The main window over the fakes of the platform, in a program folder of its
// own; its pop-up menus are recorded instead of shown.
struct MainWindowTest : ::testing::Test {
    TempProgramFolder folder;
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<FakeShell> shell = std::make_shared<FakeShell>();
    std::shared_ptr<FakePrinters> printers = std::make_shared<FakePrinters>();
    std::shared_ptr<FakeProgress> progress = std::make_shared<FakeProgress>();
    std::shared_ptr<FakeWorkbookReader> workbooks = std::make_shared<FakeWorkbookReader>();
    std::shared_ptr<FakeDocumentEngine> engine = std::make_shared<FakeDocumentEngine>();
    std::shared_ptr<FakeTicker> ticker = std::make_shared<FakeTicker>();
    // The watchdog's and the roster save's time, which passes only when stepped.
    SteppedTime time;
    std::unique_ptr<Application> app;
    std::unique_ptr<MainWindow> window;
    QList<Popup> popups;

    ~MainWindowTest() override
    {
        window.reset();
        app.reset();
    }

    MainWindow& start()
    {
        Backends backends{dialogs, clipboard, shell, printers, printers, progress, engine, workbooks};
        backends.ticker = ticker;
        backends.timing = time.timing();
        app = std::make_unique<Application>(folder.path(), backends);
        window = std::make_unique<MainWindow>(*app);
        window->setPopupHandler([this](QMenu& menu, const QPoint&) {
            Popup popup{menu.objectName(), {}};
            for (QAction* action : menu.actions())
                if (action->isVisible() && !action->isSeparator())
                    popup.visibleItems.append(action->text());
            popups.append(popup);
        });
        window->show();
        window->onCreated();
        return *window;
    }

    template <typename T>
    T* control(const char16_t* name) const
    {
        T* found = window->findChild<T*>(QString::fromUtf16(name));
        if (!found)
            ADD_FAILURE() << "no control " << QString::fromUtf16(name).toStdString();
        return found;
    }

    void restart()
    {
        window.reset();
        app.reset();
        start();
    }

    // A template printing "|1|:|2|", and the one printer 证书打印机, the default.
    void useTemplate()
    {
        folder.writeBytes(QStringLiteral("t.doc"), QByteArrayLiteral("|1|:|2|"));
        SettingsFile(folder.path()).write(QStringLiteral("模板"), QStringLiteral("路径"), folder.file(QStringLiteral("t.doc")));
        printers->installed = {QStringLiteral("证书打印机")};
        printers->current = QStringLiteral("证书打印机");
    }

    // The window active and its grid holding the keyboard, as after a click.
    RosterView* focusGrid()
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->grid()->setFocus();
        return window->grid();
    }
};

}  // namespace vorvel::test
